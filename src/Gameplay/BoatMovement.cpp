/*
 * Turns a player's pad or keyboard input into gears, speed, yaw and lean, and writes the result to
 * the ship's Transform and RigidBody once a frame. UpdateMovement picks the gear first. A gear
 * change sets one of six speed states and a request flag, which UpdateSpeed reads later in the
 * same frame to start an eased change from the current speed. Steering flags set from the input
 * drive both the lean and the follow camera's look into a turn. Initialize must run first, because
 * without the Transform and RigidBody it finds no movement happens.
 */
#include "Gameplay/BoatMovement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <imgui.h>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Core/Log.h"
#include "Gameplay/GameManager.h"
#include "Graphics/ParticleSystem.h"
#include "Graphics/SphericalCamera.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kStickDeadZone = 0.2f;
// A lean advances by this much each frame, so one of 1.2 s takes about 72 frames at any frame
// rate.
constexpr float kTiltStep = 1.0f / 60.0f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kKnockBackEndSpeed = 20.0f;

// The four key choices with their JSON keys, defaults and panel labels, in file order.
struct KeyChoice {
  const char* jsonKey;
  const char* label;
  // The index is the choice that is saved and shown in the panel; the key is the code handed to
  // InputManager. Whoever changes the index must refresh the key from m_keyCodes.
  int BoatMovement::*index;
  int BoatMovement::*key;
  int defaultIndex;
};
// The defaults 0, 2, 1 and 3 select W, S, A and D in m_keyNames.
const KeyChoice kKeyChoices[] = {
    {"Accelerate idx", "Acceleration key", &BoatMovement::m_accelerateIdx, &BoatMovement::m_accelerateKey, 0},
    {"Deccelerate idx", "Decceleration key", &BoatMovement::m_decelerateIdx, &BoatMovement::m_decelerateKey, 2},
    {"Steer left idx", "Left steering key", &BoatMovement::m_steerLeftIdx, &BoatMovement::m_steerLeftKey, 1},
    {"Steer right idx", "Right steering key", &BoatMovement::m_steerRightIdx, &BoatMovement::m_steerRightKey, 3},
};

// The four per-gear arrays with their JSON keys, in file order.
struct GearArray {
  const char* jsonKey;
  BoatMovement::GearValues BoatMovement::*values;
};
const GearArray kGearArrays[] = {
    {"Velocities", &BoatMovement::m_velocities},
    {"Steer velocities", &BoatMovement::m_steerVelocities},
    {"Tilt angles", &BoatMovement::m_tiltAngles},
    {"Tilt times", &BoatMovement::m_tiltTimes},
};
const char* const kChangeTimeKey = "Vel One State Change Time";

bool Down(KeyState state) { return state == KeyState::Pressed || state == KeyState::Held; }

// The range is tested first, so IsPadPresent is not asked about an index outside 0 to kPadCount -
// 1.
bool PadUsable(const InputManager& input, int pad) { return pad >= 0 && pad < kPadCount && input.IsPadPresent(pad); }

// Null when the player has no follow camera or has one of another type, so callers must test the
// result.
SphericalCamera* FollowCameraOf(const PlayerInfo& record) {
  return dynamic_cast<SphericalCamera*>(record.m_followCamera.get());
}

std::string OwnerName(const GameObject* owner) { return owner ? owner->name : std::string("(no object)"); }
}  // namespace

void BoatMovement::Initialize() {
  m_gear = 0;
  // Has to come before m_velocities[0] is zeroed below. UpdateSpeed leaves a steady speed alone,
  // so a loaded value of 5 keeps the ship moving at 5 until its first gear change.
  m_speed = m_speedFrom = m_speedTo = m_velocities[0];
  m_speedElapsed = 0.0f;
  m_speedDuration = m_changeTime;
  m_upRequested = m_downRequested = false;
  m_speedUp = m_speedDown = m_speedDownReverse = m_speedUpAgain = m_speedUpReverse = m_speedDownAgain = false;
  m_steeringRight = m_steeringLeft = false;
  m_tiltElapsed = 0.0f;
  m_tilting = m_tiltReturning = m_tiltingRight = m_tiltingLeft = false;
  m_tiltAngle = 0.0f;
  m_bobAngle = 0.0f;
  m_bobAmplitudes = {2.0f, 1.5f, 2.0f, 2.0f};
  m_bobGear = 0;
  m_bobSpeeds = {1.0f, 1.5f, 2.0f, 3.0f};
  m_cameraDistances = {60.0f, 70.0f, 75.0f, 100.0f};
  m_cameraDistanceTime = 2.0f;
  m_recentring = false;
  m_transform = owner ? owner->GetComponent<Transform>() : nullptr;
  m_rigidBody = owner ? owner->GetComponent<RigidBody>() : nullptr;
  if (!m_transform || !m_rigidBody)
    Log::ClientWarn("BoatMovement on \"" + OwnerName(owner) + "\": no Transform or RigidBody; the ship is not steered");
  // The loaded gear-0 speed is only where the ship starts; stopped means stopped.
  m_velocities[0] = 0.0f;
  m_speedFactor = 1.0f;
  m_forceStop = m_knockedBack = false;
  m_hasControl = true;
  m_soundEmitter = owner ? owner->GetComponent<SoundEmitter>() : nullptr;
  if (m_soundEmitter)
    m_soundEmitter->Play(owner->HasComponentNamed("Frigate") ? "data/sfx/Frigate_moving.mp3" : "data/sfx/Sailing.mp3");
  m_wakeRates = {0.0f, 0.15f, 0.3f, 0.5f};
  m_wakeEmission.Reset();
  EmitWake();
}

void BoatMovement::Update() {
  const GameManager& match = GameManager::GetInstance();
  if (match.m_cinematic || match.m_matchOver) return;
  UpdateMovement();
  EmitWake();
}

void BoatMovement::EmitWake() {
  m_wakeEmission.Emit(owner ? owner->GetComponent<ParticleSystem>() : nullptr,
                      m_wakeRates[static_cast<size_t>(m_gear)]);
}

// The order matters: gears are settled before UpdateSpeed looks up their speed, and the steering
// flags before UpdateCamera and UpdateTilt read them. The heading is taken before this frame's
// turn, so the velocity follows the yaw the ship had when the frame began.
void BoatMovement::UpdateMovement() {
  if (!m_transform || !m_rigidBody) return;
  const float dt = FrameTimer::GetInstance().dt();
  const InputManager& input = Level::Input();

  glm::vec3 rotation = m_transform->rotation;
  // Wrapping by a whole turn keeps the fraction, so a ship turning past north does not jump.
  if (rotation.y > 360.0f || rotation.y < 0.0f) {
    // fmod keeps the sign: 370 becomes 10, while -10 stays -10 and needs the added turn to become
    // 350.
    rotation.y = std::fmod(rotation.y, 360.0f);
    if (rotation.y < 0.0f) rotation.y += 360.0f;
    m_transform->SetRotation(rotation);
  }
  const float yawRadians = m_transform->rotation.y * kDegreesToRadians;
  // Yaw 0 heads along +x and yaw 90 along -z, so a growing yaw turns the ship to its left.
  m_forward = glm::vec3(std::cos(yawRadians), 0.0f, -std::sin(yawRadians));
  m_right = glm::vec3(-m_forward.z, 0.0f, m_forward.x);

  // Without control the raise request is kept, so one made by OnLevelLimitHit between frames still
  // reaches UpdateSpeed. With control it would be dropped here.
  if (m_hasControl) m_upRequested = false;
  m_downRequested = false;
  m_steeringRight = m_steeringLeft = false;

  PlayerInfo* record = GameManager::GetInstance().FindPlayer(owner->name);
  if (!record || !record->m_boat) return;
  const int pad = record->m_index;
  const bool padUsable = PadUsable(input, pad);
  // The keyboard steers pad 0's ship: "Player0" in a local game, this machine's own ship in a network one.
  const bool keyboard = pad == 0;
  m_gearRaised = false;

  // Only the frame of the press counts, so holding the button raises one gear, not several.
  const bool raise = (padUsable && input.GetPadButton(pad, PadButton::A) == KeyState::Pressed) ||
                     (keyboard && input.GetKey(static_cast<Key>(m_accelerateKey)) == KeyState::Pressed);
  // Without control a press changes neither gear nor speed; it only sends the camera to the
  // current gear's distance.
  if (raise && m_gear < kGearCount - 1) {
    if (m_hasControl) {
      m_gearRaised = true;
      ++m_gear;
      // Cleared before the lowering test below reads it, so a raise during a forced stop is not
      // undone in the same frame. In top gear no raise is possible and the forced stop goes on.
      m_forceStop = false;
    }
    StartCameraDistanceChange(record);
    if (m_hasControl) RequestRaise();
  }
  const bool lower = (padUsable && input.GetPadButton(pad, PadButton::B) == KeyState::Pressed) ||
                     (keyboard && input.GetKey(static_cast<Key>(m_decelerateKey)) == KeyState::Pressed) ||
                     m_forceStop;
  // A forced stop from gear 3 reaches gear 0 in three frames. The flag then stays set, without
  // effect at gear 0, until the next raise.
  if (lower && m_gear > 0) {
    if (m_hasControl) --m_gear;
    StartCameraDistanceChange(record);
    if (m_hasControl) RequestLowering();
  }

  float steer = 0.0f;
  if (padUsable) {
    const float stickX = input.GetPadAxis(pad, PadAxis::LeftX);
    if (std::fabs(stickX) > kStickDeadZone) steer = stickX;
  }
  // The keyboard counts only while the stick is inside its dead zone. With both steering keys
  // down, right wins because it is tested last.
  if (keyboard && steer == 0.0f) {
    if (Down(input.GetKey(static_cast<Key>(m_steerLeftKey)))) steer = -1.0f;
    if (Down(input.GetKey(static_cast<Key>(m_steerRightKey)))) steer = 1.0f;
  }
  m_steerInput = steer;

  float turn = 0.0f;
  // A struck ship keeps both steering flags clear, so it stops turning and its lean returns to
  // upright. Gear changes and the speed curve still run during the drift.
  if (!m_knockedBack) {
    turn = steer;
    m_steeringRight = steer > 0.0f;
    m_steeringLeft = steer < 0.0f;
  }
  if (m_cameraFollowsGear) UpdateCamera(steer);
  // Any real turn runs at half to full rate.
  if (turn > 0.1f) turn = std::clamp(turn, 0.5f, 1.0f);
  // The left turn mirrors the right one: a stick at -0.3 steers at -0.5.
  if (turn < -0.1f) turn = std::clamp(turn, -1.0f, -0.5f);

  m_tiltStarted = false;
  UpdateTilt();

  if (m_bobbing) {
    m_bobPhase += dt * m_bobSpeeds[static_cast<size_t>(m_bobGear)];
    // A new gear's swell starts at the end of the running cycle.
    if (m_bobPhase > kTwoPi) {
      // The sine is about zero where the cycle ends, so switching to another gear's amplitude here
      // does not make the ship jump.
      m_bobGear = m_gear;
      m_bobPhase = 0.0f;
    }
    m_bobAngle = std::sin(m_bobPhase) * m_bobAmplitudes[static_cast<size_t>(m_bobGear)];
  }

  UpdateSpeed();

  if (m_hasControl) {
    // Steering right lowers the yaw. At gear 1's default 45 degrees per second, full right over a
    // 0.02 s frame takes off 0.9 degrees.
    const float yaw = m_transform->rotation.y - turn * m_steerVelocities[static_cast<size_t>(m_gear)] * dt;
    m_transform->SetRotation(glm::vec3(m_tiltAngle, yaw, m_bobAngle));
  }
  if (!m_knockedBack) {
    // Only x and z are driven; the vertical velocity is carried over from the body so that sailing
    // does not cancel its rise or fall.
    m_rigidBody->m_velocity = glm::vec3(m_speed * m_forward.x * m_speedFactor, m_rigidBody->m_lastVelocity.y,
                                        m_speed * m_forward.z * m_speedFactor);
  } else if (std::fabs(m_rigidBody->m_lastVelocity.x) < kKnockBackEndSpeed &&
             std::fabs(m_rigidBody->m_lastVelocity.z) < kKnockBackEndSpeed) {
    // Both axes must have slowed below the limit. From the next frame on, the velocity comes from
    // the gear speed again.
    m_knockedBack = false;
  }
}

void BoatMovement::StartCameraDistanceChange(PlayerInfo* record) {
  if (!m_cameraFollowsGear || !record) return;
  SphericalCamera* camera = FollowCameraOf(*record);
  if (!camera) return;
  // Reads m_gear, so callers change the gear before calling.
  const float target = m_cameraDistances[static_cast<size_t>(m_gear)];
  // A forced stop without control asks every frame: a change already heading there is not restarted.
  if (camera->zooming && camera->zoomEndDistance == target) return;
  camera->zooming = true;
  camera->zoomPitch = false;
  // Starting from the present distance lets a new gear interrupt a running change without a jump
  // in the view.
  camera->zoomStartDistance = camera->distance;
  camera->zoomEndDistance = target;
  camera->zoomElapsed = 0.0f;
  camera->zoomDuration = m_cameraDistanceTime;
}

// The argument must be one of the six flags cleared here. Clearing first keeps at most one set, so
// callers work out whether a change is running before they call.
void BoatMovement::SetSpeedState(bool& state) {
  m_speedUp = m_speedDown = m_speedDownReverse = m_speedUpAgain = m_speedUpReverse = m_speedDownAgain = false;
  state = true;
}

// A raise during a lowering turns back, a raise during another raise extends it, and otherwise a
// fresh change begins. Only the state and flag are set here; UpdateSpeed takes the target from
// m_gear, which must already be the new gear.
void BoatMovement::RequestRaise() {
  const bool raising = m_speedUp || m_speedUpAgain || m_speedUpReverse;
  const bool lowering = m_speedDown || m_speedDownAgain || m_speedDownReverse;
  if (lowering)
    SetSpeedState(m_speedUpReverse);
  else if (raising)
    SetSpeedState(m_speedUpAgain);
  else
    SetSpeedState(m_speedUp);
  m_upRequested = true;
  m_downRequested = false;
}

void BoatMovement::RequestLowering() {
  const bool raising = m_speedUp || m_speedUpAgain || m_speedUpReverse;
  const bool lowering = m_speedDown || m_speedDownAgain || m_speedDownReverse;
  if (raising)
    SetSpeedState(m_speedDownReverse);
  else if (lowering)
    SetSpeedState(m_speedDownAgain);
  else
    SetSpeedState(m_speedDown);
  m_downRequested = true;
  m_upRequested = false;
}

// A pending request restarts the curve from the current speed toward the gear's speed; without one
// the running curve just advances. With a change time of 0.5 s, a fresh change lasts 0.5 s. One
// interrupted after 0.2 s takes 0.2 s if it turns back, or 1.0 - 0.2 = 0.8 s if it goes on in the
// same direction.
void BoatMovement::UpdateSpeed() {
  const bool raising = m_speedUp || m_speedUpAgain || m_speedUpReverse;
  const bool lowering = m_speedDown || m_speedDownAgain || m_speedDownReverse;
  if (!raising && !lowering) return;
  if ((raising && m_upRequested) || (lowering && m_downRequested)) {
    m_speedFrom = m_speed;
    m_speedTo = m_velocities[static_cast<size_t>(m_gear)];
    if (m_speedUp || m_speedDown) {
      m_speedDuration = m_changeTime;
      m_speedEasing = EaseInQuad;
    } else if (m_speedUpReverse || m_speedDownReverse) {
      // Turning back takes as long as the interrupted change had run.
      m_speedDuration = m_speedElapsed;
      m_speedEasing = EaseInQuad;
    } else {
      m_speedDuration = 2.0f * m_changeTime - m_speedElapsed;
      m_speedEasing = EaseOutQuad;
    }
    // Shortening the change time in the panel during a long change can make the subtraction
    // negative: 2 * 0.3 - 0.8 gives -0.2, which becomes 0.
    m_speedDuration = std::max(m_speedDuration, 0.0f);
    // Reset only now, because the durations above are worked out from the time the interrupted
    // change had run.
    m_speedElapsed = 0.0f;
  }
  m_speedElapsed += FrameTimer::GetInstance().dt();
  if (m_speedElapsed >= m_speedDuration) {
    // Held at the duration so that the last step does not run past the end of the curve.
    m_speedElapsed = m_speedDuration;
    m_speedUp = m_speedDown = m_speedDownReverse = m_speedUpAgain = m_speedUpReverse = m_speedDownAgain = false;
  }
  m_speed = Lerp(m_speedFrom, m_speedTo, m_speedElapsed, m_speedDuration, m_speedEasing);
}

// Begins at the present angle, so a lean reversed halfway swings over smoothly. Returning upright
// takes 0.3 s longer than leaning: 1.5 s instead of 1.2 s at gear 2 by default.
void BoatMovement::StartTilt() {
  const size_t gear = static_cast<size_t>(m_gear);
  m_tiltFrom = m_tiltAngle;
  m_tilting = true;
  m_tiltReturning = m_tiltingRight = m_tiltingLeft = false;
  m_tiltElapsed = 0.0f;
  if (m_steeringLeft) {
    m_tiltDuration = m_tiltTimes[gear];
    m_tiltTo = -m_tiltAngles[gear];
    m_tiltingLeft = true;
  } else if (m_steeringRight) {
    m_tiltDuration = m_tiltTimes[gear];
    m_tiltTo = m_tiltAngles[gear];
    m_tiltingRight = true;
  } else {
    m_tiltReturning = true;
    m_tiltTo = 0.0f;
    m_tiltDuration = m_tiltTimes[gear] + 0.3f;
  }
}

void BoatMovement::StepTilt() {
  // Evaluated before the time advances, so the first step of a lean still shows its starting
  // angle. The min stops the curve at its end.
  m_tiltAngle = Lerp(m_tiltFrom, m_tiltTo, std::min(m_tiltElapsed, m_tiltDuration), m_tiltDuration, EaseInOutQuad);
  // A fixed step a frame: the lean keeps its rhythm in frames whatever the frame time.
  m_tiltElapsed += kTiltStep;
}

void BoatMovement::UpdateTilt() {
  if (!m_steeringRight && !m_steeringLeft) {
    if (m_tiltAngle == 0.0f) return;
    // The returning flag makes this start the return once; without it the curve would restart
    // every frame.
    if (!m_tiltReturning) StartTilt();
    if (m_tiltElapsed >= m_tiltDuration) {
      m_tilting = m_tiltReturning = m_tiltingRight = m_tiltingLeft = false;
      m_tiltElapsed = 0.0f;
      // Set to exactly 0 so that the comparison above ends the work on later frames.
      m_tiltAngle = 0.0f;
    } else {
      StepTilt();
    }
    return;
  }
  const bool right = m_steeringRight;
  bool& leaning = right ? m_tiltingRight : m_tiltingLeft;
  const float target = (right ? 1.0f : -1.0f) * m_tiltAngles[static_cast<size_t>(m_gear)];
  // The exact comparison works because a finished lean is assigned its target, which StartTilt
  // took from the same table entry. It fails after a gear change, and a new lean begins.
  if (m_tiltAngle == target) return;
  // The second test catches a gear change in the middle of a lean, when the side is the same but
  // the angle differs.
  if (!leaning || target != m_tiltTo) {
    StartTilt();
    m_tiltStarted = true;
  }
  if (m_tiltElapsed < m_tiltDuration) {
    StepTilt();
  } else {
    leaning = false;
    m_tiltAngle = m_tiltTo;
    m_tiltElapsed = 0.0f;
    m_tilting = false;
  }
}

void BoatMovement::UpdateCamera(float steerInput) {
  // A stopped ship gets no swing, and the pause has to build up afresh once it sails.
  if (m_gear == 0) {
    m_recentring = false;
    m_cameraIdleTime = 0.0f;
    return;
  }
  PlayerInfo* record = owner ? GameManager::GetInstance().FindPlayer(owner->name) : nullptr;
  if (!record) return;
  const float dt = FrameTimer::GetInstance().dt();
  const InputManager& input = Level::Input();
  const int pad = record->m_index;
  bool cameraInput = input.GetCursorDelta() != glm::vec2(0.0f);
  if (PadUsable(input, pad))
    cameraInput = cameraInput || std::fabs(input.GetPadAxis(pad, PadAxis::RightX)) > kStickDeadZone ||
                  std::fabs(input.GetPadAxis(pad, PadAxis::RightY)) > kStickDeadZone;
  // While SetAtLevelLimit has turned cancelling off, camera input neither stops a swing nor
  // restarts the pause.
  if (cameraInput && m_cameraInputCancels) {
    m_cameraIdleTime = 0.0f;
    m_recentring = false;
  }
  bool begin = false;
  if (!m_recentring) {
    m_cameraIdleTime += dt;
    if (m_cameraIdleTime > m_recentreDelay) {
      m_cameraIdleTime = 0.0f;
      m_recentring = true;
      m_recentreElapsed = 0.0f;
      // Tells RotateTo that this is the first frame of a swing; on later frames it is false.
      begin = true;
    }
    if (!m_recentring) return;
  }
  // A ship yaw of 30 gives 330 + 180 = 510, which the wrap below brings to 150. UpdateMovement
  // keeps the yaw within 0 to 360, so even with 30 degrees of look-ahead the sum stays below 720
  // and one subtraction is enough.
  float targetYaw = (360.0f - m_transform->rotation.y) + 180.0f;
  // Once the time is used up the swing stays active and follows the ship, until camera input
  // cancels it or the ship drops to gear 0.
  const bool timed = m_recentreElapsed + dt < m_recentreDuration;
  if (timed) {
    m_recentreElapsed += dt;
  } else {
    // Tracking behind the ship: look a little into the turn.
    const float lookAhead = std::fabs(steerInput) * 30.0f;
    if (m_steeringRight) targetYaw += lookAhead;
    if (m_steeringLeft) targetYaw -= lookAhead;
  }
  if (targetYaw > 360.0f) targetYaw -= 360.0f;
  if (SphericalCamera* camera = FollowCameraOf(*record))
    camera->RotateTo(targetYaw, m_recentrePitch, begin, m_recentreElapsed, m_recentreDuration, timed);
}

// The argument is true when the ship is free: false locks the camera's input and stops it
// cancelling a swing, and true undoes both.
void BoatMovement::SetAtLevelLimit(bool free) {
  m_cameraInputCancels = free;
  PlayerInfo* record = owner ? GameManager::GetInstance().FindPlayer(owner->name) : nullptr;
  if (SphericalCamera* camera = record ? FollowCameraOf(*record) : nullptr) camera->inputLocked = !free;
}

// Jumps to top gear whatever the current one and starts a fresh speed change even if another is
// running. The request survives to UpdateSpeed only while m_hasControl is off, since
// UpdateMovement otherwise clears it first.
void BoatMovement::OnLevelLimitHit() {
  m_gear = kGearCount - 1;
  m_gearRaised = true;
  SetSpeedState(m_speedUp);
  m_upRequested = true;
  StartCameraDistanceChange(owner ? GameManager::GetInstance().FindPlayer(owner->name) : nullptr);
}

void BoatMovement::StopOnContact() {
  m_gear = 0;
  m_speed = 0.0f;
  m_speedUp = m_speedDown = m_speedDownReverse = m_speedUpAgain = m_speedUpReverse = m_speedDownAgain = false;
  m_upRequested = m_downRequested = false;
  // Keeps UpdateMovement from overwriting the body's velocity with the zero speed, so the ship
  // drifts from the impact.
  m_knockedBack = true;
}

void BoatMovement::Edit() {
  ImGui::Text("Speeds:");
  // ImGui hides what follows ## but uses it in the widget's identity, which keeps equal labels in
  // different groups apart.
  const char* const speedLabels[] = {"Slow##1", "Medium##1", "Fast##1"};
  for (size_t gear = 1; gear < kGearCount; ++gear) {
    if (!ImGui::InputFloat(speedLabels[gear - 1], &m_velocities[gear], 0.0f, 0.0f, "%.3f")) continue;
    // Each speed stays 0.1 away from its neighbours: with 20, 50 and 80, typing 90 for the middle
    // one gives 79.9. The max below keeps the upper bound from falling under the lower, which
    // std::clamp does not allow.
    const float upper = gear + 1 < kGearCount ? m_velocities[gear + 1] - 0.1f : 200.0f;
    m_velocities[gear] = std::clamp(m_velocities[gear], m_velocities[gear - 1] + 0.1f, std::max(upper, m_velocities[gear - 1] + 0.1f));
  }
  ImGui::InputFloat("Velocity change time", &m_changeTime, 0.1f, 0.5f, "%.2f");
  ImGui::Separator();

  // Per-gear sliders, each kept between its neighbours.
  struct SliderRow {
    const char* heading;
    const char* labels[kGearCount];
    GearValues* values;
    float gap;
    float lowest;
    float highest;
  };
  const SliderRow rows[] = {
      {"Max tilting angle: (for each speed)", {"Stopped##3", "Slow##3", "Medium##3", "Fast##3"}, &m_tiltAngles, 0.1f,
       0.1f, 20.0f},
      {"Tilting times: (for each speed)", {"Stopped##4", "Slow##4", "Medium##4", "Fast##4"}, &m_tiltTimes, 0.05f, 0.05f,
       4.0f},
  };
  for (const SliderRow& row : rows) {
    ImGui::Text("%s", row.heading);
    GearValues& values = *row.values;
    for (size_t gear = 0; gear < kGearCount; ++gear) {
      // With the default angles, gear 1 may move between 2.1 and 7.9, just inside its neighbours 2
      // and 8.
      const float low = gear == 0 ? row.lowest : values[gear - 1] + row.gap;
      const float high = gear + 1 == kGearCount ? row.highest : values[gear + 1] - row.gap;
      ImGui::SliderFloat(row.labels[gear], &values[gear], low, std::max(low, high));
    }
    ImGui::Separator();
  }

  for (const KeyChoice& choice : kKeyChoices) {
    int& index = this->*choice.index;
    if (ImGui::Combo(choice.label, &index, m_keyNames.data(), kKeyChoiceCount) && index >= 0 && index < kKeyChoiceCount)
      this->*choice.key = m_keyCodes[static_cast<size_t>(index)];
  }
}

void BoatMovement::FromJson(nlohmann::json& value) {
  for (const GearArray& array : kGearArrays) {
    // Indexing a mutable json object adds a missing key as null, so an absent array is skipped
    // below and the present values stay. A short array changes only the first gears, and entries
    // past the fourth are ignored.
    const nlohmann::json& entries = value[array.jsonKey];
    RequireArrayOrNull(entries, array.jsonKey);
    if (entries.is_null()) continue;
    GearValues& values = this->*array.values;
    for (size_t gear = 0; gear < kGearCount && gear < entries.size(); ++gear) ReadFloat(entries[gear], values[gear]);
  }
  ReadFloat(value[kChangeTimeKey], m_changeTime);
  for (const KeyChoice& choice : kKeyChoices) {
    int& index = this->*choice.index;
    ReadInt(value[choice.jsonKey], index);
    // Must be checked before the index is used on m_keyCodes below.
    if (index < 0 || index >= kKeyChoiceCount) {
      const std::string& file = ISerializable::FileBeingRead();
      Log::ClientWarn((file.empty() ? std::string("BoatMovement") : file) + ": \"" + choice.jsonKey + "\" " +
                      std::to_string(index) + " is not a key choice (0 to 11); the default " +
                      m_keyNames[static_cast<size_t>(choice.defaultIndex)] + " is used");
      index = choice.defaultIndex;
    }
    this->*choice.key = m_keyCodes[static_cast<size_t>(index)];
  }
}

void BoatMovement::ToJson(nlohmann::json& value) {
  for (const GearArray& array : kGearArrays) {
    nlohmann::json entries = nlohmann::json::array();
    for (float entry : this->*array.values) entries.push_back(entry);
    value[array.jsonKey] = std::move(entries);
  }
  value[kChangeTimeKey] = static_cast<double>(m_changeTime);
  // Only the indices are saved; FromJson derives the key codes from them again.
  for (const KeyChoice& choice : kKeyChoices) value[choice.jsonKey] = this->*choice.index;
}
