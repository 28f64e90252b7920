#include "Gameplay/BroadsideShip.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/EditorLevel.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/Projectiles.h"
#include "Graphics/SphericalCamera.h"
#include "Graphics/Window.h"
#include "Math/RandomEngine.h"
#include "Network/BoatMovementNetworking.h"
#include "Network/NetProtocol.h"
#include "Network/NetworkManager.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerRest = -0.3f;
constexpr float kRudderReach = 540.0f;
constexpr float kRudderRate = 1.5f;
constexpr float kSailStartScale = 0.01f;
constexpr float kBillowPeriod = 0.6f;
constexpr float kSailRateLow = 1.5f;
constexpr float kSailRateHigh = 4.0f;
constexpr float kTiltSoundPause = 4.0f;
constexpr float kPowerLow = 15.0f;
constexpr float kPowerHigh = 50.0f;
constexpr float kPowerRate = 20.0f;
constexpr float kLift = 0.5f;
constexpr float kPreviewReach = 15.0f;
constexpr float kPreviewHeight = 4.5f;
constexpr float kCameraReturnTime = 1.0f;
constexpr float kShakeTime = 0.8f;
constexpr float kShakeIntensity = 0.3f;
constexpr float kFactorLow = 0.95f;
constexpr float kFactorHigh = 1.05f;
const glm::vec4 kPreviewColour{1.0f, 0.75f, 0.0f, 0.4f};
const char* const kKeyboardShip = "Player0";
const char* const kAimSound = "data/sfx/Aim_Cannon.mp3";
const char* const kShootSound = "data/sfx/Cannon_Shoot.mp3";

// A scale written directly still refits the part's updatable volumes (adding nothing refits them).
void RefitVolumes(Transform& transform) { transform.AddScale(glm::vec3(0.0f)); }

// A lag easing that never passes its target, however long the frame.
float EaseStep(float dt, float rate) { return std::clamp(dt * rate, 0.0f, 1.0f); }
}  // namespace

const std::array<BroadsideShip::BallOffset, BroadsideShip::kBallCount> BroadsideShip::kBallOffsets{{
    {12.0f, 2.5f}, {6.0f, 2.5f}, {2.0f, 2.5f}, {-2.0f, 2.5f}, {-6.0f, 2.5f}, {-12.0f, 2.5f},
    {12.0f, 6.5f}, {6.0f, 6.5f}, {2.0f, 6.5f}, {-2.0f, 6.5f}, {-12.0f, 6.5f},
}};

PlayerInfo* BroadsideShip::Record() const {
  return owner ? GameManager::GetInstance().FindPlayer(owner->name) : nullptr;
}

SphericalCamera* BroadsideShip::FollowCamera() const {
  const PlayerInfo* record = Record();
  return record ? dynamic_cast<SphericalCamera*>(record->m_followCamera.get()) : nullptr;
}

SoundEmitter* BroadsideShip::Emitter() const { return owner ? owner->GetComponent<SoundEmitter>() : nullptr; }

void BroadsideShip::PlayOnShip(const char* sound) const {
  if (SoundEmitter* emitter = Emitter()) emitter->Play(sound);
}

bool BroadsideShip::Keyboard() const { return owner && owner->name == kKeyboardShip; }

int BroadsideShip::Pad() const {
  const PlayerInfo* record = Record();
  if (!record || record->m_index < 0 || record->m_index >= kPadCount) return -1;
  return Level::Input().IsPadPresent(record->m_index) ? record->m_index : -1;
}

bool BroadsideShip::TriggerPulled(PadAxis trigger) const {
  const int pad = Pad();
  return pad >= 0 && Level::Input().GetPadAxis(pad, trigger) * 0.5f > kTriggerRest;
}

bool BroadsideShip::KeyHeld(int key) const {
  return Keyboard() && IsDown(Level::Input().GetKey(static_cast<Key>(key)));
}

bool BroadsideShip::IsDown(KeyState state) { return state == KeyState::Pressed || state == KeyState::Held; }

bool BroadsideShip::BeginFrame() {
  const GameManager& match = GameManager::GetInstance();
  if (match.m_cinematic || match.m_matchOver || !owner) return false;
  m_movement = owner->GetComponent<BoatMovement>();
  if (!m_movement) return false;
  UpdateShipSounds();
  UpdateRudder();
  UpdateSails();
  return true;
}

bool BroadsideShip::Afloat() const {
  const BoatStats* stats = owner ? owner->GetComponent<BoatStats>() : nullptr;
  return !stats || stats->m_alive;
}

glm::vec3 BroadsideShip::Drift(float share) const {
  const RigidBody* body = owner ? owner->GetComponent<RigidBody>() : nullptr;
  const glm::vec3 velocity = body ? body->m_lastVelocity : glm::vec3(0.0f);
  return share * glm::vec3(velocity.x, 0.0f, velocity.z);
}

void BroadsideShip::Preview(const glm::vec3& edgeA, const glm::vec3& edgeB, const glm::vec3& launch) const {
  const PlayerInfo* record = Record();
  const auto& viewports = Window::GetInstance().GetViewports();
  const auto viewport = viewports.find(owner->name);
  if (record && viewport != viewports.end())
    DrawTrajectory(edgeA, edgeB, launch, kPreviewColour, record->m_followCamera, viewport->second);
}

void BroadsideShip::MakeParkedChalice() {
  if (!owner || !owner->space || GameStateManager::GetInstance().CurrentIs<EditorLevel>()) return;
  // Looked for and made in the ship's own Space, so two ships of a type share one.
  Space& space = *owner->space;
  if (space.FindObjectByName(m_style.parkedChaliceName)) return;
  GameObject* chalice = space.CreateObject(GameManager::kChaliceArchetype);
  chalice->name = m_style.parkedChaliceName;
  const glm::vec3 ship = PositionOf(*owner);
  if (Transform* transform = chalice->GetComponent<Transform>())
    transform->SetPosition(glm::vec3(ship.x, Chalice::kParkedY, ship.z));
  if (Chalice* cup = chalice->GetComponent<Chalice>()) cup->m_id = m_style.parkedChaliceId;
}

void BroadsideShip::SpawnParts() {
  if (!owner || !owner->space || m_rudder) return;
  for (size_t part = 0; part < m_style.partArchetypes.size(); ++part) {
    GameObject* made = owner->space->CreateObject(m_style.partArchetypes[part]);
    owner->AddChild(made);
    Transform* transform = made->GetComponent<Transform>();
    if (part == 0)
      m_rudder = transform;
    else
      m_sails[part - 1] = transform;
  }
  for (size_t sail = 0; sail < kSailCount; ++sail) {
    m_sailRates[sail] = RandomFloat(kSailRateLow, kSailRateHigh);
    Transform* transform = m_sails[sail];
    if (!transform) continue;
    transform->scale.x = transform->scale.y = kSailStartScale;
    RefitVolumes(*transform);
  }
}

void BroadsideShip::UpdateShipSounds() {
  if (m_movement->m_gearRaised) PlayOnShip(m_movement->m_gear == 1 ? "data/sfx/Sail_Initial.mp3" : "data/sfx/Sails.mp3");
  if (!m_tiltSoundReady) {
    m_tiltSoundTimer += FrameTimer::GetInstance().dt();
    if (m_tiltSoundTimer >= kTiltSoundPause) {
      m_tiltSoundReady = true;
      m_tiltSoundTimer = 0.0f;
    }
  }
  if (m_movement->m_tiltStarted && m_tiltSoundReady) {
    PlayOnShip("data/sfx/Tilt.mp3");
    m_tiltSoundReady = false;
  }
}

void BroadsideShip::UpdateRudder() {
  if (!Record() || !m_rudder) return;
  float target = 0.0f;
  float rate = kRudderRate;
  const int pad = Pad();
  const float stick = pad >= 0 ? Level::Input().GetPadAxis(pad, PadAxis::LeftX) : 0.0f;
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
  if (m_stopped || TriggerPulled(PadAxis::LeftTrigger) || TriggerPulled(PadAxis::RightTrigger)) {
    m_sailTimer = 0.0f;
  } else {
    m_sailTimer += dt;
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
    m_movement->m_cameraFollowsGear = false;
    m_movement->m_recentring = false;
    m_movement->m_cameraIdleTime = 0.0f;
    PlayOnShip(kAimSound);
    if (camera) camera->StartDistanceChange(m_aimCameraDistance, m_aimCameraTime);
    m_aimLeft = leftPulled || leftKey;
    if (camera) camera->inputLocked = true;
  }
  if (!m_aimingBroadside) return;
  const bool released = m_aimLeft ? !(leftPulled || leftKey) : !(rightPulled || rightKey);
  if (released) {
    EndCannonAim(camera);
    return;
  }
  m_aimTimer = std::min(m_aimTimer + FrameTimer::GetInstance().dt(), m_aimCameraTime);
  const Transform* transform = owner->GetComponent<Transform>();
  float yaw = 360.0f - (transform ? transform->rotation.y : 0.0f);
  if (m_aimLeft) {
    yaw += 90.0f;
    if (yaw > 360.0f) yaw -= 360.0f;
  } else {
    yaw = yaw >= 90.0f ? yaw - 90.0f : yaw + 270.0f;
  }
  if (camera) camera->RotateTo(yaw, m_movement->m_recentrePitch, begin, m_aimTimer, m_aimCameraTime, true);
}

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

void BroadsideShip::AdjustCannonPower() {
  float change = 0.0f;
  const int pad = Pad();
  const float stick = pad >= 0 ? Level::Input().GetPadAxis(pad, PadAxis::RightY) : 0.0f;
  if (std::fabs(stick) > kStickDeadZone) change = -2.0f * stick;
  if (change == 0.0f && KeyHeld(static_cast<int>(Key::Up)))
    change = 2.0f;
  else if (change == 0.0f && KeyHeld(static_cast<int>(Key::Down)))
    change = -2.0f;
  m_broadsidePower =
      std::clamp(m_broadsidePower + change * kPowerRate * FrameTimer::GetInstance().dt(), kPowerLow, kPowerHigh);
  const glm::vec3 right = m_movement->m_right;
  const float side = m_aimLeft ? -1.0f : 1.0f;
  m_broadsideVelocity = m_broadsidePower * glm::vec3(side * right.x, kLift + side * right.y, side * right.z);
}

void BroadsideShip::BroadsideStep() {
  if (!m_movement || !owner->space) return;
  const glm::vec3 heading = glm::normalize(m_movement->m_forward);
  AdjustCannonPower();
  const glm::vec3 launch = m_broadsideVelocity + Drift(m_style.drift);
  const glm::vec3 position = PositionOf(*owner);
  if (m_broadsideCooldown > m_broadsideTimer) return;
  const glm::vec3 lift(0.0f, kPreviewHeight, 0.0f);
  Preview(position + kPreviewReach * heading + lift, position - kPreviewReach * heading + lift, launch);

  const bool keyFire = Keyboard() && Level::Input().GetKey(Key::N) == KeyState::Pressed;
  const bool triggerFire = TriggerPulled(m_aimLeft ? PadAxis::RightTrigger : PadAxis::LeftTrigger);
  if (!keyFire && !triggerFire) return;
  m_broadsideTimer = 0.0f;
  PlayOnShip(kShootSound);
  if (SphericalCamera* camera = FollowCamera()) camera->StartTimedShake(kShakeTime, kShakeIntensity);
  FireBroadside(position, launch, "CannonBall" + owner->name, *owner->space);
  NetworkManager::QueueMessage(NetProtocol::BuildFireMessage(m_bulletDamage, launch, position, FireKind::BROADSIDE,
                                                             NetworkManager::CurrentPeer()));
}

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
    heading = glm::vec3(std::cos(yaw), 0.0f, -std::sin(yaw));
  }
  for (size_t ball = 0; ball < kBallCount; ++ball) {
    const BallOffset& offset = kBallOffsets[ball];
    const float factor = RandomFloat(kFactorLow, kFactorHigh);
    SpawnCannonBall(m_ballRenderSettings, position + offset.along * heading + glm::vec3(0.0f, offset.height, 0.0f),
                    velocity * factor, prefix + std::to_string(ball + 1), space, m_bulletDamage);
  }
}

void BroadsideShip::OnCollisionStarted(const CollisionStartedEvent& event) {
  if (!owner || event.A != owner || !event.B) return;
  BoatMovement* movement = owner->GetComponent<BoatMovement>();
  if (movement && event.B->GetComponent<BoatStats>()) movement->StopOnContact();
}
