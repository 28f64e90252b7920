#pragma once

#include "Gameplay/BroadsideShip.h"

class SoundEmitter;

// The phantom galleon: the broadside, and a dive (Y, or Space for player index 0) that sinks the ship to -45,
// runs it under water along its heading for up to 15 s, and brings it back up; the next dive waits 10 s.
class PhantomGalleon : public BroadsideShip {
 public:
  // Depth the descent ends at, and speeds of the descent and the rise, units per second.
  static constexpr float kDiveDepth = -45.0f;
  static constexpr float kDescentSpeed = 15.0f;
  static constexpr float kRiseSpeed = 10.0f;
  static constexpr const char* kDiveSound = "data/sfx/Phantom_Dive.mp3";
  static constexpr const char* kUnderwaterSound = "data/sfx/Phantom_UnderWater.mp3";

  PhantomGalleon();

  // The parked chalice, the steering, the first dive ready, the dive sounds, and (outside the level editor)
  // the rudder and sails.
  void Initialize() override;
  // Editor panel: "Bullet damage" and "Summerged speed".
  void Edit() override;
  // Sounds, rudder and sails; while afloat the broadside; the dive, also while sunk; a respawn resets it.
  void Update() override;
  // Ramming a ship stops this one; a crushing hazard met while diving ends the run under water.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;

  // Reads "Bullet damage" and "Summerged speed".
  void FromJson(nlohmann::json& value) override;
  // Writes "Bullet damage" and "Summerged speed".
  void ToJson(nlohmann::json& value) override;

  bool m_diveReady = false;
  // From the start of the descent to the end of the rise.
  bool m_diving = false;
  bool m_surfacing = false;
  bool m_surfaceRequested = false;
  // Speed under water; a crushing hazard sets it to 0 until the dive ends.
  float m_submergedSpeed = 225.0f;
  // Recharge still to run, and under-water time still left.
  float m_diveCooldownTimer = 10.0f;
  float m_diveTimeLeft = 15.0f;
  float m_diveCooldown = 10.0f;
  float m_diveTime = 15.0f;
  bool m_wasDead = false;
  float m_diveStartHeight = 0.0f;
  float m_diveStartPitch = 0.0f;
  SoundEmitter* m_emitter = nullptr;
  bool m_underwaterSoundOn = false;
  // "Summerged speed" as configured, which every dive starts with.
  float m_configuredSubmergedSpeed = 225.0f;

 private:
  void UpdateBroadside();
  void UpdateDive();
  void StartDive();
  void Descend(float dt);
  void RunUnderWater(float dt, bool pressed);
  void ResetDive();
};
