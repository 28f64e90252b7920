#pragma once

#include "Composition/LogicComp.h"
#include "Gameplay/ProjectileExpiry.h"

// A cannon ball, turret ball or firework in flight: it damages the first ship it touches unless that ship's
// name is contained in its own (the shooter), bursts on the sea and on scenery, and passes through
// projectiles, blasts, flames and the hazards that push or slow ships. It has no keys and no editor panel.
class Bullet : public LogicComp {
 public:
  void Initialize() override {}
  // Removes the ball once it has flown too long or fallen too deep.
  void Update() override;
  // Reacts to (own, other) contacts only: the sea gives a splash, a ship damage, anything not exempt a burst.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  // Takes the listener off the ball and marks the ball dead; once the listener is gone it does nothing.
  void Destroy();
  // Whether a ball passes through other without bursting.
  static bool PassesThrough(const GameObject& other);

  // Damage dealt to a ship the ball touches.
  float m_damage = 60.0f;
  ProjectileExpiry m_expiry;
};
