#pragma once

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "Composition/LogicComp.h"
#include "Gameplay/WakeEmission.h"
#include "Math/Interpolation.h"

class RigidBody;
class SoundEmitter;
class SphericalCamera;
class Transform;
struct PlayerInfo;

// Sails a ship steered on this machine: four gears whose speeds are reached along eased curves, yaw steering
// with a per-gear rate, a lean into turns, a swell, the follow camera's per-gear distance and its swing back
// behind the ship, and the wake's emission. Pad i of the ship's player steers; the keyboard only "Player0".
class BoatMovement : public LogicComp {
 public:
  // Number of gears, 0 (stopped) to 3 (fast).
  static constexpr int kGearCount = 4;
  // Number of keys the four actions may be bound to.
  static constexpr int kKeyChoiceCount = 12;
  using GearValues = std::array<float, kGearCount>;

  // Gear 0 at the loaded gear-0 speed (which then becomes 0), every motion state at rest, the swell and
  // camera values, the owner's Transform, RigidBody, sound (the sailing sound starts) and wake. The loaded
  // turn rates, lean angles and times and the speed change time are kept.
  void Initialize() override;
  // Nothing while a scripted sequence runs or the match is over; otherwise UpdateMovement, then the wake's
  // emission for the gear.
  void Update() override;
  // Editor panel: gear speeds, change time, lean angles and times, and the four keys.
  void Edit() override;

  // One frame of steering: yaw wrap, heading, input, gears, turn, lean, swell, speed, rotation and velocity.
  void UpdateMovement();
  // Moves the speed along the running change, restarting it when a request of its direction is pending.
  void UpdateSpeed();
  // Starts a lean toward the steered side at the gear's angle, or back to upright when not steering.
  void StartTilt();
  // Moves the lean one fixed step (1/60 s) toward its target, starting or ending leans as the steering asks.
  void UpdateTilt();
  // Swings the player's follow camera back behind the ship after a pause in camera input (steering input s).
  void UpdateCamera(float steerInput);

  // Whether the player's camera input may stop a swing-back, and the follow camera takes manual input (free).
  void SetAtLevelLimit(bool free);
  // The arena limit drives the ship: top gear, a raise requested, the camera distance of top gear.
  void OnLevelLimitHit();
  // The stop of a ship that rams another: gear and speed 0, no speed change or request, knocked back.
  void StopOnContact();

  // Reads "Velocities", "Steer velocities", "Tilt angles", "Tilt times" (up to four entries each),
  // "Vel One State Change Time" and the four key choices; a key choice outside 0 to 11 is reported with the
  // file and the action's default is kept.
  void FromJson(nlohmann::json& value) override;
  // Writes the same keys in the same order.
  void ToJson(nlohmann::json& value) override;

  bool m_gearRaised = false;
  bool m_tiltStarted = false;
  // Degrees: the swell's pitch, applied about z.
  float m_bobAngle = 0.0f;
  GearValues m_velocities{0.0f, 20.0f, 50.0f, 80.0f};
  float m_speed = 0.0f;
  int m_gear = 0;
  // While set the gear goes down one step a frame; a raise clears it.
  bool m_forceStop = false;
  // Struck: drifting on the body's velocity, without steering or speed, until it slows below 20 in x and z.
  bool m_knockedBack = false;
  // Gear changes, speed requests and yaw steering apply.
  bool m_hasControl = true;
  // Seconds: base length of a speed change.
  float m_changeTime = 0.5f;
  float m_speedElapsed = 0.0f;
  float m_speedDuration = 4.0f;
  float m_speedFrom = 0.0f;
  float m_speedTo = 0.0f;
  Easing m_speedEasing;
  bool m_upRequested = false;
  bool m_downRequested = false;
  // The speed-change state; at most one is set, none means the speed is steady.
  bool m_speedUp = false;
  bool m_speedDown = false;
  bool m_speedDownReverse = false;
  bool m_speedUpAgain = false;
  bool m_speedUpReverse = false;
  bool m_speedDownAgain = false;
  // The heading in the water plane, and (-forward.z, 0, forward.x).
  glm::vec3 m_forward{1.0f, 0.0f, 0.0f};
  glm::vec3 m_right{0.0f, 0.0f, 1.0f};
  // Degrees per second per gear.
  GearValues m_steerVelocities{50.0f, 45.0f, 35.0f, 30.0f};
  // This frame's raw steering input, -1 to 1.
  float m_steerInput = 0.0f;
  bool m_steeringRight = false;
  bool m_steeringLeft = false;
  // Degrees and seconds per gear.
  GearValues m_tiltAngles{2.0f, 3.0f, 8.0f, 12.0f};
  GearValues m_tiltTimes{0.8f, 1.0f, 1.2f, 1.3f};
  bool m_tilting = false;
  bool m_tiltReturning = false;
  bool m_tiltingRight = false;
  bool m_tiltingLeft = false;
  float m_tiltFrom = 0.0f;
  float m_tiltTo = 0.0f;
  float m_tiltElapsed = 0.0f;
  float m_tiltDuration = 0.0f;
  // Degrees: the lean, applied about x.
  float m_tiltAngle = 0.0f;
  // Radians per second and degrees per gear.
  GearValues m_bobSpeeds{1.0f, 1.5f, 2.0f, 3.0f};
  GearValues m_bobAmplitudes{2.0f, 1.5f, 2.0f, 2.0f};
  int m_bobGear = 0;
  float m_bobPhase = 0.0f;
  bool m_bobbing = true;
  GearValues m_cameraDistances{60.0f, 70.0f, 75.0f, 100.0f};
  float m_cameraDistanceTime = 2.0f;
  float m_cameraIdleTime = 0.0f;
  float m_recentreDelay = 0.8f;
  bool m_recentring = false;
  float m_recentrePitch = 20.0f;
  float m_recentreElapsed = 0.0f;
  float m_recentreDuration = 1.5f;
  bool m_cameraFollowsGear = true;
  std::array<const char*, kKeyChoiceCount> m_keyNames{"W",  "A",    "S",    "D",    "I",    "J",
                                                      "K",  "L",    "Up",   "Left", "Down", "Right"};
  std::array<int, kKeyChoiceCount> m_keyCodes{32, 10, 28, 13, 18, 19, 20, 21, 46, 44, 45, 43};
  int m_accelerateIdx = 0;
  int m_decelerateIdx = 2;
  int m_steerLeftIdx = 1;
  int m_steerRightIdx = 3;
  int m_accelerateKey = 32;
  int m_decelerateKey = 28;
  int m_steerLeftKey = 10;
  int m_steerRightKey = 13;
  Transform* m_transform = nullptr;
  RigidBody* m_rigidBody = nullptr;
  // Multiplies the velocity; the coral reef lowers it while the ship touches it.
  float m_speedFactor = 1.0f;
  SoundEmitter* m_soundEmitter = nullptr;
  // Wake particles per frame per gear.
  GearValues m_wakeRates{0.0f, 0.15f, 0.3f, 0.5f};
  bool m_cameraInputCancels = true;

 private:
  void RequestRaise();
  void RequestLowering();
  void SetSpeedState(bool& state);
  void StepTilt();
  void StartCameraDistanceChange(PlayerInfo* record);
  void EmitWake();

  WakeEmission m_wakeEmission;
};
