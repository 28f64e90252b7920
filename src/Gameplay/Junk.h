#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "Gameplay/ShipTypeComp.h"

class BoatMovement;
class GameObject;
class Transform;

// The junk: fireworks aimed with the left trigger (or N for "Player0") and fired as a volley of three
// rockets 0.25 s apart, at most every 2 s, with the flight path drawn; and a flamethrower (Y, or Space for
// controller 0) whose flame range 50 ahead of the bow burns other ships while the flame time lasts, then
// cools down for 10 s. No weapon acts while the junk is sunk. Three sails and a rudder swing with the
// steering.
class Junk : public ShipTypeComp {
 public:
  // Elevation limits, radians.
  static constexpr float kLowestElevation = 0.7853982f;
  static constexpr float kSteepestElevation = 1.5707964f;
  // The flame range, made for every junk outside the level editor.
  static constexpr const char* kFlameRangeArchetype = "data/archetypes/FlameRange.json";

  // The parked chalice, and outside the level editor the sails and rudder (a ship steered here) and the
  // flame range, its flames off.
  void Initialize() override;
  // Editor panel: "FireworkDmg", "FlameRangeDamage" and "FireworkExplosion".
  void Edit() override;
  // Sails and flame range; for a ship steered here the sounds and, while afloat, the fireworks and flames.
  void Update() override;

  // Reads "FireworkDmg", "flameRangeDamage" and "FireworkExplosion".
  void FromJson(nlohmann::json& value) override;
  // Writes the same keys.
  void ToJson(nlohmann::json& value) override;

  // Switches the flames off (particles, sound), telling the other machines when they were on.
  void StopFlames();
  // The flame range's particles on or off.
  void ShowFlames(bool shown);

  float m_elevation = 0.0f;
  // Rocket velocity relative to the water, recomputed every frame while aiming.
  glm::vec3 m_launchVelocity{0.0f};
  float m_volleyCooldown = 2.0f;
  // Seconds since the last volley (ready at once).
  float m_volleyTimer = 2.0f;
  // Kept within [20, 50] once adjusted.
  float m_launchSpeed = 30.0f;
  // The flamethrower burns; the flame range's Flamethrower reads it.
  bool m_flamesOn = false;
  // The "FlameRange" child (not owned).
  GameObject* m_flameRange = nullptr;
  bool m_aiming = false;
  // The ship's steering, looked up again every frame (not owned).
  BoatMovement* m_movement = nullptr;
  // Counts down; the flames can start once it has run out.
  float m_flameCooldownTimer = 10.0f;
  // Seconds of flame left.
  float m_flameTime = 15.0f;
  float m_flameCooldown = 10.0f;
  float m_flameTimeRefill = 16.0f;
  // Kept in files and shown in the editor; the flame range's own damage is used.
  float m_flameRangeDamage = 85.0f;
  // Damage of each rocket.
  float m_fireworkDamage = 117.0f;
  // Kept in files and shown in the editor; the rocket blast's own damage is used.
  float m_fireworkExplosionDamage = 117.0f;
  // Rockets after the first in a volley; the counter runs down from it (2, 1, 0: three rockets).
  int m_volleySize = 2;
  int m_volleyCounter = 2;
  float m_shotInterval = 0.25f;
  // Counts down between the rockets of a volley.
  float m_shotTimer = 0.0f;
  // Set while the ship is sunk.
  bool m_respawnPending = false;
  // Front, mid and back sails, then the rudder (not owned).
  std::array<Transform*, 4> m_parts{};
  // How fast the front, mid and back sails follow the steering.
  std::array<float, 3> m_sailRates{10.0f, 10.0f, 10.0f};
  float m_flutterTimer = 0.0f;
  bool m_flutterSide = true;
  float m_rateTimer = 0.0f;

 private:
  void SpawnFlameRange();
  void UpdateFireworkAim();
  void AdjustFireworkAngle();
  void UpdateFireworks();
  void LaunchRocket(const glm::vec3& velocity);
  void UpdateFlamethrower();
  void UpdateFlameRange();
  void UpdateSails();
  // The ship's heading in the water plane: the steering's, or its yaw's for a ship steered elsewhere.
  glm::vec3 Heading() const;
};
