#pragma once

#include <array>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Gameplay/ShipTypeComp.h"
#include "Graphics/RenderSettings.h"

class BoatMovement;
class GameObject;
class SoundEmitter;
class Space;
class SphericalCamera;
class Transform;
struct PlayerInfo;

// What sets the galleon and the phantom galleon apart in their shared broadside, rudder and sails.
struct BroadsideShipStyle {
  // The chalice the type parks below the sea, one per Space, and its id.
  const char* parkedChaliceName;
  int parkedChaliceId;
  // The rudder's archetype, then the back, middle-low, middle-high, front-low and front-high sails'.
  std::array<const char*, 6> partArchetypes;
  // Sail scale (x and y) when furled, and the two billow shapes the sails ease between while sailing.
  float furledScale;
  glm::vec2 billowA;
  glm::vec2 billowB;
  // Share of the ship's horizontal velocity that its balls inherit.
  float drift;
};

// The part of a ship type that fires a broadside: while a side is aimed (a trigger, or Left/Right for
// "Player0") the camera turns to that side and a ribbon previews the shot; the other trigger or N fires eleven
// balls from two rows along the hull, at most every 2 seconds. It also eases the rudder and the five sails,
// plays the sail and tilt sounds, parks the type's chalice and stops the ship when it rams another.
// Only a ship steered on this machine (one with a BoatMovement) aims and fires each frame.
class BroadsideShip : public ShipTypeComp {
 public:
  static constexpr int kSailCount = 5;
  static constexpr int kBallCount = 11;
  // Where each ball leaves: along the unit heading and above the ship's position.
  struct BallOffset {
    float along;
    float height;
  };
  static const std::array<BallOffset, kBallCount> kBallOffsets;

  // The eleven balls from position + offset k, each at velocity times a factor drawn in [0.95, 1.05), named
  // prefix + k, with this ship's ball damage. The heading is the steering's, for a ship steered elsewhere the
  // forward its machine last sent (its yaw's until one came).
  void FireBroadside(const glm::vec3& position, const glm::vec3& velocity, const std::string& prefix, Space& space);

  RenderSettings m_ballRenderSettings;
  glm::vec3 m_broadsideVelocity{0.0f};
  // Seconds between two broadsides, and since the last one (ready at once).
  float m_broadsideCooldown = 2.0f;
  float m_broadsideTimer = 2.0f;
  // Launch speed factor, kept in [15, 50].
  float m_broadsidePower = 30.0f;
  // Seconds since the aim started, capped at m_aimCameraTime.
  float m_aimTimer = 0.0f;
  float m_aimCameraTime = 0.8f;
  bool m_aimLeft = false;
  float m_aimCameraDistance = 40.0f;
  bool m_aimingBroadside = false;
  BoatMovement* m_movement = nullptr;
  // Damage of each ball ("Bullet damage").
  float m_bulletDamage = 60.0f;
  bool m_stopped = true;
  bool m_moving = false;
  float m_sailTimer = 0.0f;
  bool m_sailPhase = true;
  std::array<float, kSailCount> m_sailRates{};
  Transform* m_rudder = nullptr;
  std::array<Transform*, kSailCount> m_sails{};

 protected:
  explicit BroadsideShip(const BroadsideShipStyle& style) : m_style(style) {}

  // The start of every frame: nothing (false) during a scripted sequence, after the match or for a ship
  // steered elsewhere; otherwise the steering is looked up and the sounds, rudder and sails run (true).
  bool BeginFrame();
  using ShipTypeComp::MakeParkedChalice;
  // Parks the type's chalice in the ship's Space unless that Space already holds it.
  void MakeParkedChalice();
  // The rudder and the five sails as children of the ship, furled, each sail with its own easing rate.
  void SpawnParts();
  void UpdateRudder();
  void UpdateSails();
  // Starts the aim of a side (unless blocked by another aim), keeps the camera turning to it, ends it on release.
  void UpdateCannonAim(bool blocked);
  // The power from the right stick or Up/Down and the launch velocity of the aimed side.
  void AdjustCannonPower();
  // While a side is aimed: the preview when ready, and the broadside when the fire input asks.
  void BroadsideStep();

 private:
  void EndCannonAim(SphericalCamera* camera);

  const BroadsideShipStyle& m_style;
};
