#pragma once

#include "Composition/LogicComp.h"

class RigidBody;

// An explosive barrel: it counts down and goes off when the countdown ends or when a ship other than a
// trireme touches it, leaving a blast that hurts every ship (the dropping trireme too) for 5 s; the barrel,
// five times heavier, is removed 4 s later.
class ExplodingBarrel : public LogicComp {
 public:
  // Counting from 0, not yet gone off; the countdown comes from the file or the editor.
  void Initialize() override;
  // Editor panel: "Time to explosion".
  void Edit() override;
  // The countdown, then the removal delay.
  void Update() override;
  // A ship that is not a trireme (no BarrelShooting) touching the barrel sets it off.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;

  // Reads "Exploding time".
  void FromJson(nlohmann::json& value) override;
  // Writes "Exploding time".
  void ToJson(nlohmann::json& value) override;

  // Makes the blast at the barrel and makes the barrel heavier; acts once.
  void Explode();

  bool m_exploded = false;
  float m_damage = 100.0f;
  // Seconds the blast deals damage.
  float m_explosionActiveTime = 5.0f;
  float m_countdownTimer = 0.0f;
  // Seconds before the barrel goes off by itself.
  float m_countdown = 10.0f;
  // The barrel's body (not owned).
  RigidBody* m_body = nullptr;
  float m_removalTimer = 0.0f;
  // Seconds between going off and the barrel's removal.
  float m_removalDelay = 4.0f;
};
