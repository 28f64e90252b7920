#pragma once

#include <glm/vec3.hpp>

#include "Gameplay/BroadsideShip.h"

class GameObject;

// The galleon: the broadside, and a mortar whose aim mode (LB, or Space for "Player0") pulls the camera back
// and marks the landing point; RB (or releasing Space) launches one ball from 30 ahead of the ship along the
// camera's view, whose blast hurts every ship where it meets the sea.
class Galleon : public BroadsideShip {
 public:
  // Mortar elevation limits, radians.
  static constexpr float kLowestAngle = 0.7853982f;
  static constexpr float kSteepestAngle = 1.5707964f;
  // The aim and landing markers.
  static constexpr const char* kWarningArchetype = "data/archetypes/Warning.json";
  static constexpr const char* kLandingMarkerArchetype = "data/archetypes/WarningDeathable.json";

  Galleon();

  // The steering, the parked chalice, the hidden warning marker, and the rudder and sails (these three not
  // inside the level editor).
  void Initialize() override;
  // Editor panel: "Bullet damage" and "Mortar damage".
  void Edit() override;
  // Sounds, rudder and sails; while afloat the two aims, their timers and the mortar or broadside step.
  void Update() override;

  // Reads "Bullet damage" and "Mortar damage".
  void FromJson(nlohmann::json& value) override;
  // Writes "Bullet damage" and "Mortar damage".
  void ToJson(nlohmann::json& value) override;

  // The mortar ball's flight value for launch velocity v, which its landing point and cooldown use.
  static float MortarFlightValue(const glm::vec3& velocity);

  // Shows or hides the warning marker's Model.
  void ShowWarning(bool shown);

  float m_mortarAngle = kLowestAngle;
  glm::vec3 m_mortarVelocity{0.0f};
  // Seconds before the next mortar shot, and since the last one (ready at once).
  float m_mortarCooldown = 5.0f;
  float m_mortarTimer = 5.0f;
  GameObject* m_warning = nullptr;
  // Mortar launch speed, kept in [40, 80] once adjusted.
  float m_mortarPower = 30.0f;
  bool m_aimingMortar = false;
  float m_mortarDamage = 350.0f;

 private:
  void UpdateMortarAimMode();
  void AdjustMortarAngle();
  void MortarStep();
};
