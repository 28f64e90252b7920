#pragma once

// The character of a reverb zone, in the units sound designers use.
struct ReverbProperties {
  float decayTimeMs = 1500.0f;          // time the tail takes to fall by 60 dB
  float earlyDelayMs = 7.0f;            // delay of the first reflections
  float lateDelayMs = 11.0f;            // delay of the tail after the first reflections
  float hfReferenceHz = 5000.0f;        // frequency the high-frequency values refer to
  float hfDecayRatioPercent = 83.0f;    // high-frequency decay time as a share of the decay time
  float diffusionPercent = 100.0f;      // echo density of the tail
  float densityPercent = 100.0f;        // modal density of the tail
  float lowShelfFrequencyHz = 250.0f;   // frequency the low-shelf gain refers to
  float lowShelfGainDb = 0.0f;          // gain of the tail below the low-shelf frequency
  float highCutHz = 14500.0f;           // frequency above which the tail is cut
  float earlyLateMixPercent = 96.0f;    // share of the tail against the first reflections
  float wetLevelDb = -8.0f;             // level of the reverb against the dry sound

  // The all-purpose room the game gives every zone.
  static ReverbProperties Generic() { return ReverbProperties{}; }

  // Same values in every field.
  bool operator==(const ReverbProperties& other) const;
  bool operator!=(const ReverbProperties& other) const { return !(*this == other); }
};
