#pragma once

#include <glm/vec3.hpp>

#include "Gameplay/ShipTypeComp.h"

class GameObject;

// The trireme's barrels: X (or N for controller 0) drops an explosive barrel 40 behind the ship and pushes
// it further back, at most once per cooldown, while the ship is afloat.
class BarrelShooting : public ShipTypeComp {
 public:
  // The barrel made from its archetype.
  static constexpr const char* kBarrelArchetype = "data/archetypes/ExplosiveBarrel.json";

  // The timer starts at 0; the cooldown and the push come from the file or the editor.
  void Initialize() override;
  // Editor panel: "Cooldown Time".
  void Edit() override;
  // For a ship steered here: the cooldown, then a drop when asked for and ready.
  void Update() override;
  // No ram of its own: the dash handles ramming.
  void OnCollisionStarted(const CollisionStartedEvent&) override {}

  // Reads "Cooldown Time" and "Shoot force".
  void FromJson(nlohmann::json& value) override;
  // Writes the same keys.
  void ToJson(nlohmann::json& value) override;

  // Drops a barrel behind a ship at position heading along forward and pushes it back with force; the
  // barrel, null without a Space to make it in.
  static GameObject* DropBarrel(const glm::vec3& position, const glm::vec3& forward, float force);

  // Seconds since the last drop, counted while not ready.
  float m_timer = 0.0f;
  float m_cooldown = 4.0f;
  bool m_ready = true;
  // The push given to a new barrel, against the ship's heading.
  float m_shootForce = 1e11f;
};
