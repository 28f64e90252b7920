/*
 * Drives a junk's rockets and flamethrower and the swing of its sails. Update first moves the
 * sails and the flame range, then, for a ship steered here and afloat, runs the aim, the volley
 * and the flames in that order. The aim precedes the volley so that m_aiming, once set, lets the
 * path be drawn in the same frame. Rocket launches and flame switches take effect here and are
 * also queued as network messages. The flame range is a child object made once and afterwards only
 * moved, shown or hidden.
 */
#include "Gameplay/Junk.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <imgui.h>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/EditorLevel.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/Projectiles.h"
#include "Graphics/ParticleSystem.h"
#include "Graphics/SphericalCamera.h"
#include "Math/RandomEngine.h"
#include "Network/NetProtocol.h"
#include "Network/NetworkManager.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
// The order must match m_parts: Initialize attaches by index, and UpdateSails treats 0 to 2 as
// front, mid and back sail and 3 as the rudder.
const char* const kPartArchetypes[] = {"data/archetypes/JunkFrontSail.json", "data/archetypes/JunkMidSail.json",
                                       "data/archetypes/JunkBackSail.json", "data/archetypes/JunkRudder.json"};
const char* const kAimSound = "data/sfx/Aim_Mortar.mp3";
const char* const kFireworkSound = "data/sfx/Firework.mp3";
const char* const kFlameSound = "data/sfx/Junk_FlameThrower.mp3";
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kStickDeadZone = 0.2f;
constexpr float kAimPitch = 40.0f;
constexpr float kRestPitch = 20.0f;
constexpr float kAimExtraDistance = 20.0f;
constexpr float kCameraTime = 1.0f;
constexpr float kElevationRate = 0.5f;
constexpr float kSpeedRate = 10.0f;
constexpr float kSpeedLow = 20.0f;
constexpr float kSpeedHigh = 50.0f;
constexpr float kDrift = 0.18f;
constexpr float kPreviewSpread = 5.0f;
constexpr float kLaunchHeight = 5.0f;
constexpr float kShakeTime = 0.3f;
constexpr float kShakeIntensity = 0.3f;
// The flame range: its reach ahead of the bow and height, the flames' speed, the spawn box's half size.
constexpr float kFlameReach = 50.0f;
constexpr float kFlameHeight = 5.0f;
constexpr float kFlameSpeed = 70.0f;
constexpr float kFlameBoxHalf = 15.0f;
constexpr float kFlameBoxTurn = 12.5f;
constexpr float kFlameBoxHalfHeight = 1.5f;
// Sails: reach of the front and back sails, of the mid sail and of the rudder, in degrees.
constexpr float kOuterSailReach = 45.0f;
constexpr float kMidSailReach = 30.0f;
constexpr float kRudderReach = 45.0f;
constexpr float kRudderRate = 2.0f;
constexpr float kFlutterPeriod = 0.2f;
constexpr float kFlutter = 5.0f;
constexpr float kRatePeriod = 0.1f;
constexpr float kRateLow = 1.0f;
constexpr float kRateHigh = 3.0f;

// Used in three forms: (false, true) launches a rocket with its velocity, (true, false) starts the
// flames and (false, false) stops them.
void QueueFirework(bool flameOn, bool fire, const glm::vec3& velocity) {
  NetworkManager::QueueMessage(NetProtocol::BuildFireworkMessage(flameOn, fire, velocity, NetworkManager::CurrentPeer()));
}
}  // namespace

void Junk::Initialize() {
  if (!owner) return;
  m_movement = owner->GetComponent<BoatMovement>();
  MakeParkedChalice("ChaliceJunk", 3);
  if (GameStateManager::GetInstance().CurrentIs<EditorLevel>()) return;
  // The test of the first part keeps a repeated Initialize from attaching a second set of sails.
  if (m_movement && !m_parts[0])
    for (size_t part = 0; part < m_parts.size(); ++part) m_parts[part] = AttachPart(kPartArchetypes[part]);
  SpawnFlameRange();
}

void Junk::SpawnFlameRange() {
  Space* space = FirstSpace();
  if (m_flameRange || !space) return;
  m_flameRange = space->CreateObject(kFlameRangeArchetype);
  // The flames are switched off before the range joins the ship, so a new junk does not start out
  // burning.
  ShowFlames(false);
  owner->AddChild(m_flameRange);
}

void Junk::ShowFlames(bool shown) {
  if (ParticleSystem* flames = m_flameRange ? m_flameRange->GetComponent<ParticleSystem>() : nullptr)
    flames->emitting = shown;
}

glm::vec3 Junk::Heading() const {
  if (m_movement) return m_movement->m_forward;
  const Transform* transform = owner->GetComponent<Transform>();
  const float yaw = (transform ? transform->rotation.y : 0.0f) * kDegreesToRadians;
  // Yaw is in degrees and turns from +x towards -z: 0 gives (1, 0, 0) and 90 gives (0, 0, -1).
  return glm::vec3(std::cos(yaw), 0.0f, -std::sin(yaw));
}

void Junk::Update() {
  if (!owner) return;
  m_movement = owner->GetComponent<BoatMovement>();
  if (m_movement) UpdateSails();
  UpdateFlameRange();
  const GameManager& match = GameManager::GetInstance();
  // The sails and the flame range have already moved by now, so they keep following the ship
  // through a cinematic and after the match; the sounds and weapons below do not run then.
  if (match.m_cinematic || match.m_matchOver || !m_movement) return;
  UpdateShipSounds(*m_movement);
  if (!Afloat()) {
    // No flames while sunk, nor left on after the respawn.
    m_respawnPending = true;
    StopFlames();
    return;
  }
  // The first frame afloat after sinking restarts the full flame cooldown, whatever was left of it
  // before. The fuel in m_flameTime is not refilled.
  if (m_respawnPending) {
    m_respawnPending = false;
    m_flameCooldownTimer = m_flameCooldown;
  }
  UpdateFireworkAim();
  m_volleyTimer += FrameTimer::GetInstance().dt();
  UpdateFireworks();
  UpdateFlamethrower();
}

void Junk::UpdateFireworkAim() {
  if (!m_movement || !Record()) return;
  const bool trigger = TriggerPulled(PadAxis::LeftTrigger);
  SphericalCamera* camera = FollowCamera();
  if (!m_aiming) {
    const bool keyPressed = Keyboard() && Level::Input().GetKey(Key::N) == KeyState::Pressed;
    if (!trigger && !keyPressed) return;
    // The aim takes the camera over from the steering; m_cameraFollowsGear stays false until the
    // trigger or key is let go.
    m_movement->m_recentring = false;
    m_movement->m_cameraIdleTime = 0.0f;
    m_movement->m_cameraFollowsGear = false;
    m_aiming = true;
    if (camera) {
      camera->StartDistanceAndPitchChange(m_movement->m_cameraDistances[BoatMovement::kGearCount - 1] + kAimExtraDistance,
                                          kAimPitch, kCameraTime);
      camera->pitchLocked = true;
    }
    PlayOnShip(kAimSound);
    return;
  }
  if (trigger || KeyHeld(static_cast<int>(Key::N))) return;
  // The aim itself lasts until the volley's third rocket; the camera goes back meanwhile.
  m_movement->m_cameraFollowsGear = true;
  if (camera) {
    // This branch runs again each frame after the release until the last rocket clears m_aiming,
    // so the camera change is requested repeatedly, unlike the single start above.
    ChangeCameraOnce(*camera, m_movement->m_cameraDistances[static_cast<size_t>(m_movement->m_gear)], kRestPitch,
                     kCameraTime);
    camera->pitchLocked = false;
  }
}

void Junk::AdjustFireworkAngle() {
  const LobAim aim{kLowestElevation, kSteepestElevation, kElevationRate, kSpeedLow, kSpeedHigh, kSpeedRate};
  m_launchVelocity = AdjustLob(m_elevation, m_launchSpeed, aim);
}

void Junk::UpdateFireworks() {
  const float dt = FrameTimer::GetInstance().dt();
  if (KeyHeld(static_cast<int>(Key::RightControl))) {
    if (KeyHeld(static_cast<int>(Key::Up)))
      m_elevation += dt;
    else if (KeyHeld(static_cast<int>(Key::Down)))
      m_elevation -= dt;
  }
  // The clamp runs even when not aiming, so the initial elevation of 0 is raised to the lower
  // limit of 45 degrees before the first path is computed.
  m_elevation = std::clamp(m_elevation, kLowestElevation, kSteepestElevation);
  if (!Record() || !m_aiming || !owner->space) return;
  AdjustFireworkAngle();
  // The preview and the rocket take this same drifted velocity, while m_launchVelocity keeps the
  // value without drift.
  const glm::vec3 velocity = m_launchVelocity + Drift(kDrift);
  const glm::vec3 position = PositionOf(*owner);
  // Turning (x, z) into (-z, x) gives a level vector at right angles to the shot. The two paths
  // start 5 to either side of the ship along it. A shot without a horizontal part has no such
  // side, and normalizing a zero vector would give NaN, so the preview is then left out.
  const glm::vec3 across(-m_launchVelocity.z, 0.0f, m_launchVelocity.x);
  if (glm::length(across) > 0.0f) {
    const glm::vec3 side = kPreviewSpread * glm::normalize(across);
    Preview(position - side, position + side, velocity);
  }

  const bool fire = TriggerPulled(PadAxis::RightTrigger) ||
                    (Keyboard() && Level::Input().GetKey(Key::N) == KeyState::Released);
  // Between volleys a request starts the next once the cooldown has passed.
  if (m_volleyCounter >= m_volleySize && !(m_volleyTimer >= m_volleyCooldown && fire)) return;
  // Once the first rocket has lowered the counter below m_volleySize, the rest of the volley
  // follows without a new request. The timer is reduced after the launch, so the 0.25 s interval
  // already loses this frame's time.
  if (m_shotTimer < 0.0f) LaunchRocket(velocity);
  m_shotTimer -= dt;
}

void Junk::LaunchRocket(const glm::vec3& velocity) {
  PlayOnShip(kFireworkSound);
  // A shake still running is left to finish rather than restarted by the next rocket.
  if (SphericalCamera* camera = FollowCamera(); camera && !camera->shakeActive)
    camera->StartTimedShake(kShakeTime, kShakeIntensity);
  QueueFirework(false, true, velocity);
  SpawnFirework(PositionOf(*owner) + glm::vec3(0.0f, kLaunchHeight, 0.0f), velocity, "Firework" + owner->name,
                *owner->space, m_fireworkDamage);
  // With m_volleySize = 2, the first rocket takes the counter from 2 to 1 and the second from 1 to
  // 0. The third finds 0, puts it back to 2, starts the volley cooldown and ends the aim. It
  // leaves m_shotTimer below zero, so the next volley can open without waiting for an interval.
  if (m_volleyCounter > 0) {
    m_volleyCounter -= 1;
    m_shotTimer = m_shotInterval;
    return;
  }
  m_volleyCounter = m_volleySize;
  m_volleyTimer = 0.0f;
  m_aiming = false;
}

void Junk::UpdateFlamethrower() {
  if (!Record() || !m_movement) return;
  m_flameCooldownTimer -= FrameTimer::GetInstance().dt();
  // This return cannot strand a burning flame, because both places that start the cooldown come
  // after StopFlames.
  if (m_flameCooldownTimer > 0.0f) return;
  const bool held = IsDown(Control(PadButton::Y, Key::Space));
  if (!m_flamesOn && held) {
    if (SoundEmitter* emitter = Emitter()) {
      emitter->SetLooping(kFlameSound, true);
      emitter->SetPaused(kFlameSound, false);
      emitter->Play(kFlameSound);
    }
    m_flamesOn = true;
    QueueFirework(true, false, glm::vec3(1.0f));
  }
  if (!m_flamesOn) return;
  m_flameTime -= FrameTimer::GetInstance().dt();
  ShowFlames(true);
  if (!held) {
    // Let go: the flame time left stays for the next burn.
    StopFlames();
    return;
  }
  // Fuel runs down only while burning: from 15 s, a burn of 5 s leaves 10 s for the next one, with
  // no cooldown between them. Only an empty tank brings the 10 s cooldown and the refill to 16 s.
  if (m_flameTime > 0.0f) return;
  StopFlames();
  m_flameTime = m_flameTimeRefill;
  m_flameCooldownTimer = m_flameCooldown;
}

void Junk::StopFlames() {
  // The particles go off in either case, but the sound and the message depend on m_flamesOn.
  // Update calls this every frame while the ship is sunk, and the check keeps it to one message.
  ShowFlames(false);
  if (!m_flamesOn) return;
  m_flamesOn = false;
  if (SoundEmitter* emitter = Emitter()) emitter->SetPaused(kFlameSound, true);
  QueueFirework(false, false, glm::vec3(0.0f));
}

void Junk::UpdateFlameRange() {
  Transform* range = m_flameRange ? m_flameRange->GetComponent<Transform>() : nullptr;
  const Transform* ship = owner->GetComponent<Transform>();
  if (!range || !ship) return;
  const glm::vec3 f = Heading();
  const float length = glm::length(f);
  // A zero heading would make f.x / length below NaN; the negated test also rejects a NaN length.
  // The range then stays where it was.
  if (!(length > 0.0f)) return;
  const glm::vec3 position = ship->position + kFlameReach * f + glm::vec3(0.0f, kFlameHeight, 0.0f);
  range->SetPosition(position);
  range->SetRotation(glm::vec3(0.0f, ship->rotation.y, 0.0f));
  ParticleSystem* flames = m_flameRange->GetComponent<ParticleSystem>();
  if (!flames) return;
  const RigidBody* body = owner->GetComponent<RigidBody>();
  // Flames start at the near end of the range, half its x scale behind the centre: with a scale of
  // 80 and a unit heading, 40 back from the point 50 ahead, so 10 ahead of the ship's position.
  flames->SpawnerPosition = position - 0.5f * range->scale.x * f;
  // The ship's own velocity is added so that the flames leave at 70 relative to the ship even when
  // it moves.
  flames->Velocity = (body ? body->m_lastVelocity : glm::vec3(0.0f)) + kFlameSpeed * f;
  float theta = std::acos(std::clamp(f.x / length, -1.0f, 1.0f));
  if (f.z > 0.0f) theta = kTwoPi - theta;
  const float l = kFlameBoxTurn * std::fabs(std::sin(theta));
  const float m = kFlameBoxTurn * std::fabs(std::cos(theta));
  // The box is stretched along the heading by shrinking its other side. Heading along x gives l =
  // 0 and m = 12.5, so half sizes of 15 in x and 2.5 in z; heading along z swaps them. Between the
  // axes both shrink: at 45 degrees each is about 6.2.
  flames->SpawnerOffsetL = glm::vec3(l - kFlameBoxHalf, -kFlameBoxHalfHeight, m - kFlameBoxHalf);
  flames->SpawnerOffsetH = glm::vec3(kFlameBoxHalf - l, kFlameBoxHalfHeight, kFlameBoxHalf - m);
}

void Junk::UpdateSails() {
  const float dt = FrameTimer::GetInstance().dt();
  const int pad = Pad();
  const float stick = pad >= 0 ? Level::Input().GetPadAxis(pad, PadAxis::LeftX) : 0.0f;
  const float s = std::fabs(stick) > kStickDeadZone ? stick : 0.0f;
  const auto yawOf = [this](size_t part) { return m_parts[part] ? m_parts[part]->rotation.y : 0.0f; };
  float front = yawOf(0), mid = yawOf(1), back = yawOf(2), rudder = yawOf(3);
  // Each sail closes part of the gap to its goal, -45 * s here, and the rudder swings the opposite
  // way to +45 * s. From 0 with s = 1, a rate of 10 and dt = 0.02, the front sail moves to -9. The
  // clamp holds the limits when a long frame would overshoot.
  front = std::clamp(front - (kOuterSailReach * s + front) * m_sailRates[0] * dt, -kOuterSailReach, kOuterSailReach);
  mid = std::clamp(mid - (kMidSailReach * s + mid) * m_sailRates[1] * dt, -kMidSailReach, kMidSailReach);
  back = std::clamp(back - (kOuterSailReach * s + back) * m_sailRates[2] * dt, -kOuterSailReach, kOuterSailReach);
  rudder = std::clamp(rudder + (kRudderReach * s - rudder) * kRudderRate * dt, -kRudderReach, kRudderReach);
  m_flutterTimer += dt;
  if (m_flutterTimer >= kFlutterPeriod) {
    m_flutterTimer = 0.0f;
    m_flutterSide = !m_flutterSide;
  }
  m_rateTimer += dt;
  if (m_rateTimer >= kRatePeriod) {
    m_rateTimer = 0.0f;
    // Rates are redrawn only with the stick centred, so a turn keeps the last ones drawn. Separate
    // rates make the three sails swing out of step.
    if (s == 0.0f)
      for (float& rate : m_sailRates) rate = RandomFloat(kRateLow, kRateHigh);
  }
  // Flutter moves the sails by a few degrees per second while in gear, the mid sail against the
  // other two. It is added after the clamps, so a sail at its limit can pass it slightly; the next
  // frame's clamp pulls it back.
  if (m_movement->m_gear != 0) {
    const float u = m_flutterSide ? -kFlutter : kFlutter;
    front += 1.5f * u * dt;
    mid -= u * dt;
    back += u * dt;
  }
  const float yaws[] = {front, mid, back, rudder};
  for (size_t part = 0; part < m_parts.size(); ++part)
    if (Transform* transform = m_parts[part])
      transform->SetRotation(glm::vec3(transform->rotation.x, yaws[part], transform->rotation.z));
}

void Junk::Edit() {
  ImGui::InputFloat("FireworkDmg", &m_fireworkDamage, 0.0f, 0.0f, "%.3f");
  ImGui::InputFloat("FlameRangeDamage", &m_flameRangeDamage, 0.0f, 0.0f, "%.3f");
  ImGui::InputFloat("FireworkExplosion", &m_fireworkExplosionDamage, 0.0f, 0.0f, "%.3f");
}

void Junk::FromJson(nlohmann::json& value) {
  // Indexing a non-const json object inserts a missing key as null, so reading can add keys to the
  // value passed in.
  ReadFloat(value["FireworkDmg"], m_fireworkDamage);
  ReadFloat(value["flameRangeDamage"], m_flameRangeDamage);
  ReadFloat(value["FireworkExplosion"], m_fireworkExplosionDamage);
}

void Junk::ToJson(nlohmann::json& value) {
  value["FireworkDmg"] = static_cast<double>(m_fireworkDamage);
  // The key begins with a small f, unlike the editor's label; it must stay the same as in FromJson
  // or saved values are no longer found.
  value["flameRangeDamage"] = static_cast<double>(m_flameRangeDamage);
  value["FireworkExplosion"] = static_cast<double>(m_fireworkExplosionDamage);
}
