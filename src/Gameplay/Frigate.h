#pragma once

#include <glm/vec3.hpp>

#include "Gameplay/ShipTypeComp.h"
#include "Graphics/RenderSettings.h"

class GameObject;
class Transform;

// The frigate: a turret that fires a ball ahead at most every 0.2 s, and a torpedo at most every 7 s that
// its player steers through the torpedo view while the ship waits; the torpedo goes off on a second press
// (after 1 s), by itself after 15 s, when the ship sinks (after 1 s) or when it touches something, and its
// blast hurts ships for 5 s. Two helices and a sonar dish turn on the ship.
class Frigate : public ShipTypeComp {
 public:
  // The parked chalice, the beeping sound, and the helices and sonar of a ship steered here (not in the
  // level editor).
  void Initialize() override;
  // Editor panel: "Bullet damage", "Explotion damage" and "Explotion duration".
  void Edit() override;
  // Parts, then for the ship steered here: the explosion follow, the turret and the launch, or the running
  // torpedo's records and detonation. A sunk frigate neither fires nor launches.
  void Update() override;
  // The torpedo's contact with anything that does not let it pass sets it off; ramming a ship stops this one.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;

  // Reads "Bullet damage", "Explotion damage" and "Explotion duration".
  void FromJson(nlohmann::json& value) override;
  // Writes the same keys.
  void ToJson(nlohmann::json& value) override;

  // Builds the torpedo below the ship, heading as the ship does, in the Space "level"; nothing while one
  // exists. For a ship steered here it also switches the torpedo view on.
  void LaunchTorpedo();
  // The one detonation, whatever set it off (the button, the time, the sinking, a contact, the pause menu,
  // the network): the torpedo becomes a blast and is removed, the run ends (the ship steers again, the
  // camera leaves the torpedo for the blast), and the torpedo view goes off unless another frigate's
  // torpedo still runs. Queues no record. Nothing without a torpedo.
  void ExplodeTorpedo();

  // Whether an object lets a torpedo pass without going off.
  static bool TorpedoPassesThrough(const GameObject& other);
  // Whether any player's frigate has its torpedo out.
  static bool AnyTorpedoRunning();

  RenderSettings m_turretShotRenderSettings;
  // Velocity of the last turret shot; its direction is also a new torpedo's first velocity.
  glm::vec3 m_shotVelocity{1.0f, 1.0f, 1.0f};
  float m_turretCooldown = 0.2f;
  // Seconds since the last shot (ready at once).
  float m_turretTimer = 0.2f;
  float m_torpedoCooldown = 7.0f;
  // Seconds counted while no torpedo runs, reset at each launch (ready at once).
  float m_torpedoCooldownTimer = 7.0f;
  // Seconds the current torpedo has run.
  float m_torpedoLifeTimer = 0.0f;
  float m_torpedoLife = 15.0f;
  bool m_torpedoRunning = false;
  // The torpedo while it exists (not owned).
  GameObject* m_torpedo = nullptr;
  // The last blast, followed for the camera's return (not owned).
  GameObject* m_explosion = nullptr;
  float m_explosionFollowTime = 5.0f;
  float m_explosionTimer = 0.0f;
  float m_cameraReturnDelay = 0.5f;
  bool m_cameraReturned = false;
  float m_explosionDamage = 350.0f;
  float m_explosionDuration = 5.0f;
  float m_bulletDamage = 60.0f;
  // Set in every frame the ship is sunk; forces a running torpedo off. Cleared at each launch and detonation.
  bool m_dead = false;
  Transform* m_rightHelix = nullptr;
  Transform* m_leftHelix = nullptr;
  Transform* m_sonar = nullptr;
  // Seconds since the launch, for the 1-second minimum run.
  float m_timeSinceLaunch = 0.0f;

 private:
  void UpdateParts();
  void FollowExplosion();
  void FireTurret();
  void StartTorpedoRun();
  void RunTorpedo();
  // The follow camera behind the ship again.
  void CameraToShip();
};
