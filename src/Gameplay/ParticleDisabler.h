#pragma once

#include "Composition/LogicComp.h"

class ParticleSystem;

// Stops its object's particle effect after a time and removes the object a little later, so the last
// particles can fade.
class ParticleDisabler : public LogicComp {
 public:
  // Finds the owner's first ParticleSystem (none is allowed).
  void Initialize() override;
  // After m_lifetime new particles are no longer shown; after m_lifetime + m_extraTime the owner is marked dead.
  void Update() override;
  // Editor panel: the two times.
  void Edit() override;

  // Reads "LifeTime" and "Extra time till destruction".
  void FromJson(nlohmann::json& value) override;
  // Writes "LifeTime" and "Extra time till destruction".
  void ToJson(nlohmann::json& value) override;

  // The owner's effect (not owned), null without one.
  ParticleSystem* m_particles = nullptr;
  // Seconds since the first update.
  float m_elapsed = 0.0f;
  // Seconds until the effect is disabled.
  float m_lifetime = 2.0f;
  // Seconds from disabling to removal.
  float m_extraTime = 1.0f;
};
