#pragma once

#include "Composition/LogicComp.h"

// A firework's blast: once active, ships other than junks that start touching it take a frame's share of
// its damage and its sound plays; a second later its particles stop and it is removed. Inactive it does
// nothing.
class FireworkExplosion : public LogicComp {
 public:
  // The sound the blast plays on its own emitter.
  static constexpr const char* kSound = "data/sfx/Torpedo_Explosion.mp3";

  // Enters the sound on the blast's first emitter.
  void Initialize() override;
  // Editor panel: "FireworkExplosion".
  void Edit() override;
  // While active: the lifetime runs down, then the blast ends and is removed.
  void Update() override;
  // While active: damage times the frame time to a ship that is not a junk, and the sound.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;

  // Reads "FireworkExplosion" (the damage).
  void FromJson(nlohmann::json& value) override;
  // Writes "FireworkExplosion".
  void ToJson(nlohmann::json& value) override;

  // Sets the blast off: its particles on, active for its lifetime.
  void Activate();

  bool m_active = false;
  // Seconds an active blast lasts.
  float m_lifetime = 1.0f;
  float m_timer = 1.0f;
  float m_damage = 0.0f;
};
