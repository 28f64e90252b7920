#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "Composition/LogicComp.h"
#include "Gameplay/WakeEmission.h"

class ParticleSystem;
class RigidBody;
class Transform;

// Moves the ship of a remote player on this machine. Each received ship state sets the heading, the gear and
// the velocity; between states the ship coasts at that velocity and is animated like a local ship: a lean
// into turns that eases in and out, a rolling bob whose speed and size follow the gear, and a wake.
class BoatMovementNetworking : public LogicComp {
 public:
  // Per-gear values, gear 0 to 3.
  using GearValues = std::array<float, 4>;

  ~BoatMovementNetworking() override = default;

  // Sets the per-gear tables, caches the owner's Transform, RigidBody and first ParticleSystem (the wake, may
  // be missing) and gives the wake the current gear's rate.
  void Initialize() override;
  // Lean, bob, the rotation (lean, yaw, bob), the stored velocity on the body and the wake.
  void Update() override;
  // Takes a received state: gear (clamped to 0..3), the velocity without its vertical part, and the yaw
  // that faces forward, with the turning side for the lean. A forward along the current heading changes
  // neither yaw nor turning; one against it turns the ship round. Non-finite input is ignored.
  void ApplyRemoteState(const glm::vec3& forward, const glm::vec3& velocity, int gear);

  // Shows the mirrored state and the per-gear tables.
  void Edit() override;
  // No keys: the state comes from the network only.
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  bool m_turningOneWay = false;
  bool m_turningOtherWay = false;
  // Last received gear, 0..3.
  int m_gear = 0;
  // Last received velocity with y = 0.
  glm::vec3 m_velocity{0.0f};
  // Last received forward vector (written by the ship-state handler).
  glm::vec3 m_receivedForward{0.0f};
  // Degrees and seconds of a full lean.
  GearValues m_leanAngles{2.0f, 3.0f, 8.0f, 12.0f};
  GearValues m_leanTimes{0.8f, 1.0f, 1.2f, 1.3f};
  bool m_tilting = false;
  bool m_returning = false;
  bool m_leaningOneWay = false;
  bool m_leaningOtherWay = false;
  float m_leanStart = 0.0f;
  float m_leanTarget = 0.0f;
  float m_leanElapsed = 0.0f;
  float m_leanDuration = 0.0f;
  // Current lean, degrees about x.
  float m_lean = 0.0f;
  // Bob phase speed (radians per second) and amplitude (degrees).
  GearValues m_bobSpeeds{1.0f, 1.5f, 2.0f, 3.0f};
  GearValues m_bobAmplitudes{2.0f, 1.5f, 2.0f, 2.0f};
  // The gear whose speed and amplitude the current bob cycle uses.
  int m_bobGear = 0;
  // Current roll, degrees about z.
  float m_bobOffset = 0.0f;
  float m_bobPhase = 0.0f;
  // Wake particles per frame per gear.
  GearValues m_wakeRates{0.0f, 0.15f, 0.3f, 0.5f};

 private:
  void UpdateLean();
  void StartLean();
  void AdvanceLean();
  void EmitWake();

  Transform* m_transform = nullptr;
  RigidBody* m_rigidBody = nullptr;
  ParticleSystem* m_wake = nullptr;
  WakeEmission m_wakeEmission;
};
