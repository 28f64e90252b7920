#pragma once

#include "Composition/LogicComp.h"

class ParticleSystem;
class Transform;

// Keeps a ship's wake emitter turned with the ship's heading: the emitter's vectors, authored for heading 0,
// are turned by every change of the ship's yaw.
class BoatParticles : public LogicComp {
 public:
  // Follows the parent's Transform when the owner has a parent, else its own; finds the owner's first
  // ParticleSystem; the last heading becomes 0.
  void Initialize() override;
  // Turns "PositionOffset", "Velocity" and the spawn box by the yaw change since the last turn, about the
  // world's y axis, and keeps the box's corners minimum and maximum. Nothing without both components.
  void Update() override;
  // No keys.
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  // Whose heading is followed (not owned).
  Transform* m_transform = nullptr;
  // The wake (not owned).
  ParticleSystem* m_particles = nullptr;
  // Degrees: the heading the emitter vectors were last turned to.
  float m_lastYaw = 0.0f;
};
