#pragma once

#include "Composition/LogicComp.h"

// A blast: for its active time it damages every ship that starts touching it (unless its own name contains
// the ship's), then it stops colliding and emitting, and one second later it is removed. No keys: the weapon
// that makes it sets its damage and active time.
class Explotion : public LogicComp {
 public:
  void Initialize() override {}
  // Advances the timer; past the active time StopColliding, one second later the owner is marked dead.
  void Update() override;
  // A ship (with a BoatStats) that starts touching the blast takes m_damage.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;
  // Editor panel: says where the blast's values come from.
  void Edit() override;
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  // Takes the listener off the blast and stops its first ParticleSystem emitting; acts once.
  void StopColliding();
  // Whether the blast still deals damage.
  bool IsActive() const { return m_timer <= m_activeTime; }

  float m_damage = 60.0f;
  // Seconds since the blast was made.
  float m_timer = 0.0f;
  // Seconds during which the blast deals damage.
  float m_activeTime = 2.5f;
};
