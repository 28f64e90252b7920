#pragma once

#include "Composition/LogicComp.h"

// Removes its object once it has lived longer than its lifetime, counted from its first update.
class Deathable : public LogicComp {
 public:
  void Initialize() override {}
  // Adds the frame time; past the lifetime (strictly) the owner is marked dead.
  void Update() override;

  // Reads "Lifetime".
  void FromJson(nlohmann::json& value) override;
  // Writes "Lifetime".
  void ToJson(nlohmann::json& value) override;

  // Seconds lived so far.
  float m_elapsed = 0.0f;
  // Seconds to live.
  float m_lifetime = 3.0f;
};
