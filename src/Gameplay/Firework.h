#pragma once

#include "Composition/LogicComp.h"

class GameObject;

// A junk's rocket: where it lands on the sea or on a ship other than a junk it sets off a firework blast.
// The rocket's own hit and its removal are its Bullet's.
class Firework : public LogicComp {
 public:
  // The blast each rocket sets off.
  static constexpr const char* kExplosionArchetype = "data/archetypes/FireworkExplosion.json";

  void Initialize() override {}
  // Nothing per frame.
  void Update() override {}
  // Editor panel: "FireworkDamage".
  void Edit() override;
  // The sea (no other object) or a ship that is not a junk: the blast goes off at the rocket, once.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;

  // Reads "FireworkDamage".
  void FromJson(nlohmann::json& value) override;
  // Writes "FireworkDamage".
  void ToJson(nlohmann::json& value) override;

  // Kept in files and shown in the editor; the rocket's Bullet carries its damage.
  float m_fireworkDamage = 0.0f;
  // The blast this rocket set off, null before (not owned).
  GameObject* m_explosion = nullptr;
};
