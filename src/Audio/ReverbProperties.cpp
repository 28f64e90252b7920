/*
 * Compares two sets of reverb settings by exact float equality, so even a rounding difference
 * counts as a change.
 */
#include "Audio/ReverbProperties.h"

bool ReverbProperties::operator==(const ReverbProperties& other) const {
  // A field added to the struct must join this chain, or sets differing only there compare equal.
  return decayTimeMs == other.decayTimeMs && earlyDelayMs == other.earlyDelayMs &&
         lateDelayMs == other.lateDelayMs && hfReferenceHz == other.hfReferenceHz &&
         hfDecayRatioPercent == other.hfDecayRatioPercent && diffusionPercent == other.diffusionPercent &&
         densityPercent == other.densityPercent && lowShelfFrequencyHz == other.lowShelfFrequencyHz &&
         lowShelfGainDb == other.lowShelfGainDb && highCutHz == other.highCutHz &&
         earlyLateMixPercent == other.earlyLateMixPercent && wetLevelDb == other.wetLevelDb;
}
