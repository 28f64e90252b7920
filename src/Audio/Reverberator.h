#pragma once

#include "Composition/IComp.h"

// A reverb zone that the audio step places at its object's Transform each frame: full reverb within the minimum
// distance of the listener, none beyond the maximum.
class Reverberator : public IComp {
 public:
  Reverberator() = default;
  // Leaves the audio manager, which releases the zone.
  ~Reverberator() override;
  Reverberator(const Reverberator&) = delete;
  Reverberator& operator=(const Reverberator&) = delete;

  // Registers the zone with the audio manager.
  void Initialize() override;
  // Reads "Min dist" and "Max dist"; missing keys keep their values.
  void FromJson(nlohmann::json& value) override;
  // Writes "Min dist" and "Max dist".
  void ToJson(nlohmann::json& value) override;

  float m_minDistance = 10.0f;     // full reverb within this distance of the listener
  float m_maxDistance = 10000.0f;  // no reverb beyond it
};
