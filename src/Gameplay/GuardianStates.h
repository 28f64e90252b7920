#pragma once

#include <glm/vec3.hpp>

#include "Gameplay/StateMachine.h"
#include "Graphics/RenderSettings.h"

class Guardian;

// The states of a turret's "ShootSM" machine. Each reaches its Guardian as the machine's owner and switches
// the machine found by name (nothing when it is missing).

// What the turret's states share: the hooks they do not use are empty.
class GuardianState : public StateMachine::State {
 public:
  using State::State;
  void Initialize() override {}
  void OnEnter() override {}
  void OnExit() override {}
  void OnActivate() override {}
  void OnDeactivate() override {}
};

// Waits for a target.
class IdleState : public GuardianState {
 public:
  using GuardianState::GuardianState;
  // A held target starts the aim.
  void Update(float dt) override;
};

// Holds the aim briefly before the shot.
class AimState : public GuardianState {
 public:
  using GuardianState::GuardianState;
  // No target: back to idle; past the aim time: shoot.
  void Update(float dt) override;

  float m_aimTime = 0.5f;
};

// Present in the machine but never entered.
class WarningState : public GuardianState {
 public:
  using GuardianState::GuardianState;
  // No target: back to idle.
  void Update(float dt) override;
};

// Computes the shot on entry, shows its path for the preview time, then fires and returns to the aim.
class ShootState : public GuardianState {
 public:
  using GuardianState::GuardianState;
  // Spawn point, launch velocity (a flight of m_flightTime to the randomly offset aim point) and the preview's
  // spread; back to idle without a target or when the turret's or the target's data cannot give a shot.
  void OnEnter() override;
  // The preview while its time lasts, then the shot.
  void Update(float dt) override;

  float m_spread = 50.0f;
  float m_flightTime = 2.0f;
  float m_spawnHeight = 100.0f;
  RenderSettings m_ballRenderSettings;
  float m_previewHalfWidth = 10.0f;
  float m_previewTime = 1.5f;
  Guardian* m_guardian = nullptr;
  float m_offsetX = 0.0f;
  float m_offsetZ = 0.0f;
  glm::vec3 m_launchVelocity{0.0f};
  glm::vec3 m_previewDirection{0.0f};
  glm::vec3 m_spawnPoint{0.0f};

 private:
  void DrawPreview() const;
  void Fire();
  // Queues the shot for the other machines; a turret name without a final digit is reported and not sent.
  void SendShot();
};
