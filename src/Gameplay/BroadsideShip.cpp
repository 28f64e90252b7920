/*
 * Turns one frame of a steered ship's input into rudder and sail motion, a side aim and a volley.
 * BeginFrame comes first, because it finds the steering that the later steps read through
 * m_movement. UpdateCannonAim then picks the side in m_aimLeft, and BroadsideStep turns that side
 * and the stored power into a launch velocity, previews it and fires. FireBroadside stands apart
 * from this chain: it needs no steering, so it also serves a ship steered on another machine.
 */
#include "Gameplay/BroadsideShip.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Composition/GameObject.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/Projectiles.h"
#include "Graphics/SphericalCamera.h"
#include "Math/RandomEngine.h"
#include "Network/BoatMovementNetworking.h"
#include "Network/NetProtocol.h"
#include "Network/NetworkManager.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kStickDeadZone = 0.2f;
// Rudder target at full stick. It is approached by easing, so a brief push gets only part of the
// way.
constexpr float kRudderReach = 540.0f;
constexpr float kRudderRate = 1.5f;
constexpr float kSailStartScale = 0.01f;
constexpr float kBillowPeriod = 0.6f;
constexpr float kSailRateLow = 1.5f;
constexpr float kSailRateHigh = 4.0f;
constexpr float kPowerLow = 15.0f;
constexpr float kPowerHigh = 50.0f;
constexpr float kPowerRate = 20.0f;
// Upward share of the launch direction, scaled by the power along with the sideways part, so more
// power lengthens the shot without changing its angle before drift is added.
constexpr float kLift = 0.5f;
constexpr float kPreviewReach = 15.0f;
constexpr float kPreviewHeight = 4.5f;
constexpr float kCameraReturnTime = 1.0f;
constexpr float kShakeTime = 0.8f;
constexpr float kShakeIntensity = 0.3f;
constexpr float kFactorLow = 0.95f;
constexpr float kFactorHigh = 1.05f;
const char* const kAimSound = "data/sfx/Aim_Cannon.mp3";
const char* const kShootSound = "data/sfx/Cannon_Shoot.mp3";

// A scale written directly still refits the part's updatable volumes (adding nothing refits them).
void RefitVolumes(Transform& transform) { transform.AddScale(glm::vec3(0.0f)); }

// A lag easing that never passes its target, however long the frame.
float EaseStep(float dt, float rate) { return std::clamp(dt * rate, 0.0f, 1.0f); }
}  // namespace

// The lower row holds six balls and the upper row five, with no upper ball at -6. A ball's place
// in this table plus one is the number that ends its name.
const std::array<BroadsideShip::BallOffset, BroadsideShip::kBallCount> BroadsideShip::kBallOffsets{{
    {12.0f, 2.5f}, {6.0f, 2.5f}, {2.0f, 2.5f}, {-2.0f, 2.5f}, {-6.0f, 2.5f}, {-12.0f, 2.5f},
    {12.0f, 6.5f}, {6.0f, 6.5f}, {2.0f, 6.5f}, {-2.0f, 6.5f}, {-12.0f, 6.5f},
}};

// The steering is looked up again on every call that gets past the first test, so a component
// added or removed later is noticed. UpdateSails reads m_movement without a test of its own and
// relies on the one made here.
bool BroadsideShip::BeginFrame() {
  const GameManager& match = GameManager::GetInstance();
  if (match.m_cinematic || match.m_matchOver || !owner) return false;
  m_movement = owner->GetComponent<BoatMovement>();
  if (!m_movement) return false;
  UpdateShipSounds(*m_movement);
  UpdateRudder();
  UpdateSails();
  return true;
}

void BroadsideShip::MakeParkedChalice() { MakeParkedChalice(m_style.parkedChaliceName, m_style.parkedChaliceId); }

// A set m_rudder marks the parts as already attached, so a second call adds nothing. Part 0 is the
// rudder and part n fills sail slot n - 1, which makes the archetype order matter.
void BroadsideShip::SpawnParts() {
  if (!owner || !owner->space || m_rudder) return;
  for (size_t part = 0; part < m_style.partArchetypes.size(); ++part) {
    Transform* transform = AttachPart(m_style.partArchetypes[part]);
    if (part == 0)
      m_rudder = transform;
    else
      m_sails[part - 1] = transform;
  }
  // The sails start almost flat and grow through the easing in UpdateSails. A part that could not
  // be attached leaves a null slot, which is skipped here and there.
  for (size_t sail = 0; sail < kSailCount; ++sail) {
    m_sailRates[sail] = RandomFloat(kSailRateLow, kSailRateHigh);
    Transform* transform = m_sails[sail];
    if (!transform) continue;
    transform->scale.x = transform->scale.y = kSailStartScale;
    RefitVolumes(*transform);
  }
}

// With no pad, or with the stick inside the dead zone, the target stays 0 and the rudder swings
// back at the full rate.
void BroadsideShip::UpdateRudder() {
  if (!Record() || !m_rudder) return;
  float target = 0.0f;
  float rate = kRudderRate;
  const int pad = Pad();
  const float stick = pad >= 0 ? Level::Input().GetPadAxis(pad, PadAxis::LeftX) : 0.0f;
  // The stick scales both target and rate, so small inputs are much gentler. From rest with a 0.02
  // s frame, full stick moves the rudder 540 * 0.03 = 16.2, while half stick moves it 270 * 0.015
  // = 4.05.
  if (std::fabs(stick) > kStickDeadZone) {
    target = kRudderReach * stick;
    rate = kRudderRate * std::fabs(stick);
  }
  glm::vec3 rotation = m_rudder->rotation;
  rotation.x += (target - rotation.x) * EaseStep(FrameTimer::GetInstance().dt(), rate);
  m_rudder->SetRotation(rotation);
}

void BroadsideShip::UpdateSails() {
  if (!Record()) return;
  const float dt = FrameTimer::GetInstance().dt();
  m_stopped = m_movement->m_gear == 0;
  m_moving = !m_stopped;
  glm::vec2 target(m_style.furledScale);
  // A pulled trigger furls the sails even under way. Clearing the timer gives the billow shape a
  // full period once sailing resumes; the phase is kept.
  if (m_stopped || TriggerPulled(PadAxis::LeftTrigger) || TriggerPulled(PadAxis::RightTrigger)) {
    m_sailTimer = 0.0f;
  } else {
    m_sailTimer += dt;
    // Each period swaps the billow shape and draws new rates, so the sails drift out of step with
    // one another.
    if (m_sailTimer >= kBillowPeriod) {
      for (float& rate : m_sailRates) rate = RandomFloat(kSailRateLow, kSailRateHigh);
      m_sailTimer = 0.0f;
      m_sailPhase = !m_sailPhase;
    }
    target = m_sailPhase ? m_style.billowA : m_style.billowB;
  }
  for (size_t sail = 0; sail < kSailCount; ++sail) {
    Transform* transform = m_sails[sail];
    if (!transform) continue;
    const float step = EaseStep(dt, m_sailRates[sail]);
    transform->scale.x += (target.x - transform->scale.x) * step;
    transform->scale.y += (target.y - transform->scale.y) * step;
    RefitVolumes(*transform);
  }
}

// A block only prevents a new aim; one already running carries on until its own side is released.
void BroadsideShip::UpdateCannonAim(bool blocked) {
  if (!m_movement || !Record()) return;
  const bool leftKey = KeyHeld(static_cast<int>(Key::Left));
  const bool rightKey = KeyHeld(static_cast<int>(Key::Right));
  const bool leftPulled = TriggerPulled(PadAxis::LeftTrigger);
  const bool rightPulled = TriggerPulled(PadAxis::RightTrigger);
  SphericalCamera* camera = FollowCamera();
  bool begin = false;
  if (!m_aimingBroadside && !blocked && (leftPulled || rightPulled || leftKey || rightKey)) {
    begin = true;
    m_aimTimer = 0.0f;
    m_aimingBroadside = true;
    // The steering's own camera handling is switched off for the aim. EndCannonAim must turn
    // m_cameraFollowsGear back on and unlock the camera input, so every end of an aim has to go
    // through it.
    m_movement->m_cameraFollowsGear = false;
    m_movement->m_recentring = false;
    m_movement->m_cameraIdleTime = 0.0f;
    PlayOnShip(kAimSound);
    if (camera) camera->StartDistanceChange(m_aimCameraDistance, m_aimCameraTime);
    // Left wins when both sides are asked for in the same frame.
    m_aimLeft = leftPulled || leftKey;
    if (camera) camera->inputLocked = true;
  }
  if (!m_aimingBroadside) return;
  // Only the aimed side's inputs count, since the opposite trigger is the fire input. If that
  // trigger is still held when the aim ends, the next unblocked call starts an aim on its side.
  const bool released = m_aimLeft ? !(leftPulled || leftKey) : !(rightPulled || rightKey);
  if (released) {
    EndCannonAim(camera);
    return;
  }
  // The timer stops at the turn time, but RotateTo is still called each frame with a fresh yaw, so
  // the camera keeps to the side while the ship turns.
  m_aimTimer = std::min(m_aimTimer + FrameTimer::GetInstance().dt(), m_aimCameraTime);
  const Transform* transform = owner->GetComponent<Transform>();
  // Camera yaw runs opposite to the ship's, and the two sides lie 180 degrees apart. A ship at 30
  // gives 330, then 420 - 360 = 60 for left or 240 for right; a ship at 300 gives 60, then 150 or
  // 330.
  float yaw = 360.0f - (transform ? transform->rotation.y : 0.0f);
  if (m_aimLeft) {
    yaw += 90.0f;
    if (yaw > 360.0f) yaw -= 360.0f;
  } else {
    yaw = yaw >= 90.0f ? yaw - 90.0f : yaw + 270.0f;
  }
  if (camera) camera->RotateTo(yaw, m_movement->m_recentrePitch, begin, m_aimTimer, m_aimCameraTime, true);
}

// The camera returns to the distance of the gear engaged now, not the one at the start of the aim.
// The gear is used as an index, so it must stay within m_cameraDistances.
void BroadsideShip::EndCannonAim(SphericalCamera* camera) {
  if (SoundEmitter* emitter = Emitter()) emitter->SetPaused(kAimSound, true);
  if (camera) {
    camera->StartDistanceChange(m_movement->m_cameraDistances[static_cast<size_t>(m_movement->m_gear)],
                                kCameraReturnTime);
    camera->inputLocked = false;
  }
  m_aimingBroadside = false;
  m_movement->m_cameraFollowsGear = true;
}

// Needs m_movement, which BroadsideStep tests first. With power 30 and right = (1, 0, 0), the left
// side gives (-30, 15, 0).
void BroadsideShip::AdjustCannonPower() {
  const float change = 2.0f * AimAdjustInput();
  m_broadsidePower =
      std::clamp(m_broadsidePower + change * kPowerRate * FrameTimer::GetInstance().dt(), kPowerLow, kPowerHigh);
  const glm::vec3 right = m_movement->m_right;
  const float side = m_aimLeft ? -1.0f : 1.0f;
  m_broadsideVelocity = m_broadsidePower * glm::vec3(side * right.x, kLift + side * right.y, side * right.z);
}

// The caller must run this only while a side is aimed; m_aimingBroadside is not tested here. Power
// is adjusted before the cooldown test, so a player can set the next shot while reloading, when no
// preview is drawn.
void BroadsideShip::BroadsideStep() {
  if (!m_movement || !owner->space) return;
  const glm::vec3 heading = glm::normalize(m_movement->m_forward);
  AdjustCannonPower();
  const glm::vec3 launch = m_broadsideVelocity + Drift(m_style.drift);
  const glm::vec3 position = PositionOf(*owner);
  if (m_broadsideCooldown > m_broadsideTimer) return;
  // Midway between the two rows of balls at 2.5 and 6.5.
  const glm::vec3 lift(0.0f, kPreviewHeight, 0.0f);
  Preview(position + kPreviewReach * heading + lift, position - kPreviewReach * heading + lift, launch);

  const bool keyFire = Keyboard() && Level::Input().GetKey(Key::N) == KeyState::Pressed;
  const bool triggerFire = TriggerPulled(m_aimLeft ? PadAxis::RightTrigger : PadAxis::LeftTrigger);
  if (!keyFire && !triggerFire) return;
  m_broadsideTimer = 0.0f;
  PlayOnShip(kShootSound);
  if (SphericalCamera* camera = FollowCamera()) camera->StartTimedShake(kShakeTime, kShakeIntensity);
  // The balls carry the ship's name, as in "CannonBallPlayer01" for the first ball of "Player0".
  // Bullet searches for that name to spare the shooter, so it must stay in the prefix.
  FireBroadside(position, launch, "CannonBall" + owner->name, *owner->space);
  // The message holds the launch velocity before the random factors, so a receiver that passes it
  // to FireBroadside draws its own spread.
  NetworkManager::QueueMessage(NetProtocol::BuildFireMessage(m_bulletDamage, launch, position, FireKind::BROADSIDE,
                                                             NetworkManager::CurrentPeer()));
}

// Position is the ship's own; the table offsets are added here. The heading sources are tried from
// most to least exact, and the +X default remains only when none is available.
void BroadsideShip::FireBroadside(const glm::vec3& position, const glm::vec3& velocity, const std::string& prefix,
                                  Space& space) {
  glm::vec3 heading(1.0f, 0.0f, 0.0f);
  const BoatMovementNetworking* mirror = owner ? owner->GetComponent<BoatMovementNetworking>() : nullptr;
  if (m_movement) {
    heading = glm::normalize(m_movement->m_forward);
  } else if (mirror && mirror->m_receivedForward != glm::vec3(0.0f)) {
    // A ship steered elsewhere: the heading its machine last sent, as it came.
    heading = mirror->m_receivedForward;
  } else if (const Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr) {
    // Nothing received yet: the heading its yaw shows, as the steering computes it.
    const float yaw = transform->rotation.y * kDegreesToRadians;
    // Yaw 0 gives (1, 0, 0) and yaw 90 gives (0, 0, -1).
    heading = glm::vec3(std::cos(yaw), 0.0f, -std::sin(yaw));
  }
  for (size_t ball = 0; ball < kBallCount; ++ball) {
    const BallOffset& offset = kBallOffsets[ball];
    // One factor scales the whole vector, so a ball's speed varies but its direction does not: a
    // speed of 30 becomes 28.5 to 31.5.
    const float factor = RandomFloat(kFactorLow, kFactorHigh);
    SpawnCannonBall(m_ballRenderSettings, position + offset.along * heading + glm::vec3(0.0f, offset.height, 0.0f),
                    velocity * factor, prefix + std::to_string(ball + 1), space, m_bulletDamage);
  }
}
