/*
 * Drives a broadside ship that can also dive. Update runs the broadside while the ship is afloat
 * and then the dive, which moves from StartDive through Descend to RunUnderWater, where the ship
 * runs submerged, rises and ends in ResetDive. The flags m_diving and m_surfacing hold the stage,
 * and m_diveReady with its cooldown gates the next start. A dive takes over the body's gravity,
 * mass and velocity and the bobbing of BoatMovement, so it has to end through ResetDive, which
 * restores normal sailing.
 */
#include "Gameplay/PhantomGalleon.h"

#include <cmath>

#include <imgui.h>

#include "Audio/AudioSettings.h"
#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Transform.h"
#include "Core/EditorLevel.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/PlayerInfo.h"
#include "Graphics/SphericalCamera.h"
#include "Math/Interpolation.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
const BroadsideShipStyle kPhantomStyle{
    "ChalicePhantomGalleon",
    1,
    {"data/archetypes/PhantomRudder.json", "data/archetypes/PhantomBackSail.json",
     "data/archetypes/PhantomMidLowSail.json", "data/archetypes/PhantomMidHighSail.json",
     "data/archetypes/PhantomFrontLowSail.json", "data/archetypes/PhantomFrontHighSail.json"},
    0.0035f,
    {0.09f, 0.06f},
    {0.03f, 0.07f},
    0.18f,
};
// On the way down the pitch reaches -15 at height -20 and then fades; on the way up it reaches 10
// over the last 30 units below the surface.
constexpr float kNoseDownDepth = -20.0f;
constexpr float kNoseDown = -15.0f;
constexpr float kNoseUp = 10.0f;
constexpr float kNoseUpReach = 30.0f;
// The pitch settles by this factor every 1/60 s.
constexpr float kPitchSettle = 0.98f;
constexpr float kFrameRate = 60.0f;
constexpr float kResetDrag = 0.01f;
}  // namespace

PhantomGalleon::PhantomGalleon() : BroadsideShip(kPhantomStyle) {}

void PhantomGalleon::Initialize() {
  if (!owner) return;
  const bool editing = GameStateManager::GetInstance().CurrentIs<EditorLevel>();
  if (!editing) MakeParkedChalice();
  m_movement = owner->GetComponent<BoatMovement>();
  m_diveTimeLeft = m_diveTime;
  m_diveReady = true;
  m_emitter = owner->GetComponent<SoundEmitter>();
  if (m_emitter) {
    m_emitter->AddSound(kDiveSound, kDiveSound);
    m_emitter->AddSound(kUnderwaterSound, kUnderwaterSound);
  }
  m_underwaterSoundOn = false;
  if (m_movement && !editing) SpawnParts();
}

void PhantomGalleon::Update() {
  if (!BeginFrame()) return;
  if (Afloat()) {
    UpdateBroadside();
    if (!m_wasDead) {
      UpdateDive();
      return;
    }
    // Back after sinking: the dive starts over, ready at once.
    m_wasDead = false;
    ResetDive();
    // ResetDive clears m_diveReady and starts the cooldown, so this has to come after it.
    m_diveReady = true;
  } else {
    m_wasDead = true;
  }
  UpdateDive();
}

void PhantomGalleon::UpdateBroadside() {
  UpdateCannonAim(false);
  m_broadsideTimer += FrameTimer::GetInstance().dt();
  if (m_aimingBroadside && Record()) BroadsideStep();
}

void PhantomGalleon::UpdateDive() {
  const PlayerInfo* record = Record();
  if (!record) return;
  const InputManager& input = Level::Input();
  const int pad = Pad();
  const bool pressed = (pad >= 0 && input.GetPadButton(pad, PadButton::Y) == KeyState::Pressed) ||
                       (record->m_index == 0 && input.GetKey(Key::Space) == KeyState::Pressed);
  const float dt = FrameTimer::GetInstance().dt();
  // The cooldown also runs down during a dive, but ResetDive refills it, so the wait counts from
  // the end of the dive. m_diveReady stays true until that reset, which is what lets a dive under
  // way get past this check.
  m_diveCooldownTimer -= dt;
  if (m_diveCooldownTimer <= 0.0f)
    m_diveReady = true;
  else if (!m_diveReady)
    return;
  // A sinking ship cannot start a dive; one under way goes on.
  if (pressed && Afloat()) StartDive();
  if (!m_diving) return;
  const Transform* transform = owner->GetComponent<Transform>();
  if (!transform) return;
  // The rise climbs back above kDiveDepth, so without the m_surfacing test the ship would sink
  // again.
  if (transform->position.y > kDiveDepth && !m_surfacing)
    Descend(dt);
  else
    RunUnderWater(dt, pressed);
}

void PhantomGalleon::StartDive() {
  Transform* transform = owner->GetComponent<Transform>();
  RigidBody* body = owner->GetComponent<RigidBody>();
  if (!transform || !body) return;
  if (SphericalCamera* camera = FollowCamera(); camera && !camera->heightLocked) {
    // The camera stays at the surface while the ship is under water.
    camera->heightLocked = true;
    camera->lockedHeight = transform->position.y;
  }
  if (m_emitter) {
    m_emitter->Play(kDiveSound);
    m_emitter->SetVolume(kDiveSound, AudioSettings::GetInstance().GetEffectsVolume());
  }
  m_diving = true;
  m_movement->m_bobbing = false;
  m_diveStartHeight = transform->position.y;
  m_diveStartPitch = m_movement->m_bobAngle;
  body->m_ignoreGravity = true;
}

void PhantomGalleon::Descend(float dt) {
  Transform* transform = owner->GetComponent<Transform>();
  RigidBody* body = owner->GetComponent<RigidBody>();
  const BoatStats* stats = owner->GetComponent<BoatStats>();
  if (!body) return;
  const float y = transform->position.y;
  const float span = kNoseDownDepth - m_diveStartHeight;
  // From a start at 0 the span is -20, so at height -10 progress is 0.5. Below -20 it passes 1 and
  // the pitch settles instead; a start at exactly -20 has no span, and -1 picks the settling too.
  const float progress = span != 0.0f ? (y - m_diveStartHeight) / span : -1.0f;
  if (progress >= 0.0f && progress <= 1.0f)
    m_movement->m_bobAngle = Lerp(m_diveStartPitch, kNoseDown, progress, 1.0f, EaseOutQuad);
  else
    m_movement->m_bobAngle *= std::pow(kPitchSettle, dt * kFrameRate);
  // The ship grows heavier by its own mass every 1/60 s of the descent.
  const float mass = body->m_invMass > 0.0f ? 1.0f / body->m_invMass : 0.0f;
  // A descent from 0 to -45 lasts about 45 / 15 = 3 s and so adds some 180 times the stats mass,
  // at any frame rate. A body with inverse mass 0 counts as mass 0 here.
  body->m_invMass = BoatStats::InverseMassOf(mass + (stats ? stats->m_mass : 0.0f) * dt * kFrameRate);
  const glm::vec3 position = transform->position;
  transform->SetPosition(glm::vec3(position.x, y - kDescentSpeed * dt, position.z));
}

void PhantomGalleon::RunUnderWater(float dt, bool pressed) {
  Transform* transform = owner->GetComponent<Transform>();
  RigidBody* body = owner->GetComponent<RigidBody>();
  if (!body) return;
  const float effects = AudioSettings::GetInstance().GetEffectsVolume();
  // The flag lets the loop start once per dive, and it stays set when the rise pauses the sound,
  // so the loop is not started again.
  if (!m_underwaterSoundOn && m_emitter) {
    m_emitter->SetVolume(kUnderwaterSound, effects);
    m_emitter->SetLooping(kUnderwaterSound, true);
    m_emitter->Play(kUnderwaterSound);
  }
  m_underwaterSoundOn = true;
  body->m_velocity = m_submergedSpeed * m_movement->m_forward;
  // The exponent makes the settling independent of the frame rate: a step of 1/30 s gives 0.98
  // squared, or 0.9604, the same as two steps of 1/60 s.
  m_movement->m_bobAngle *= std::pow(kPitchSettle, dt * kFrameRate);
  // Descend takes no notice of presses, so surfacing early needs one made after the descent has
  // ended.
  if (pressed) m_surfaceRequested = true;
  m_diveTimeLeft -= dt;
  if (m_diveTimeLeft >= 0.0f && !m_surfaceRequested) return;
  m_surfacing = true;
  if (m_emitter) m_emitter->SetPaused(kUnderwaterSound, true);
  // The rise ends at height 0, not at the height the dive began from.
  if (transform->position.y >= 0.0f) {
    ResetDive();
    return;
  }
  transform->Translate(glm::vec3(0.0f, kRiseSpeed * dt, 0.0f));
  // Height -30 gives 0, -15 gives 0.5 and 0 gives 1; deeper down the value is negative and the
  // pitch keeps settling.
  const float closeness = transform->position.y / kNoseUpReach + 1.0f;
  if (closeness >= 0.0f && closeness <= 1.0f) m_movement->m_bobAngle = Lerp(0.0f, kNoseUp, closeness, 1.0f, EaseOutQuad);
}

void PhantomGalleon::ResetDive() {
  m_movement->m_bobbing = true;
  if (RigidBody* body = owner->GetComponent<RigidBody>()) {
    const BoatStats* stats = owner->GetComponent<BoatStats>();
    body->m_ignoreGravity = false;
    body->m_drag = kResetDrag;
    // Takes off the mass that Descend added.
    body->m_invMass = BoatStats::InverseMassOf(stats ? stats->m_mass : 0.0f);
  }
  m_diveTimeLeft = m_diveTime;
  m_diveCooldownTimer = m_diveCooldown;
  m_diveReady = m_diving = m_surfacing = m_surfaceRequested = m_underwaterSoundOn = false;
  m_submergedSpeed = m_configuredSubmergedSpeed;
}

void PhantomGalleon::OnCollisionStarted(const CollisionStartedEvent& event) {
  if (!owner || event.A != owner || !event.B || !owner->GetComponent<BoatMovement>()) return;
  BroadsideShip::OnCollisionStarted(event);
  // With no time left, RunUnderWater starts the rise on its next step. A hit during the descent
  // does not cut that short: the ship goes on down to kDiveDepth and then surfaces.
  if (m_diving && event.B->HasComponentNamed("Crushable")) {
    m_diveTimeLeft = 0.0f;
    m_submergedSpeed = 0.0f;
  }
}

void PhantomGalleon::Edit() {
  ImGui::InputFloat("Bullet damage", &m_bulletDamage, 0.0f, 0.0f, "%.3f");
  if (ImGui::InputFloat("Summerged speed", &m_configuredSubmergedSpeed, 0.0f, 0.0f, "%.3f"))
    m_submergedSpeed = m_configuredSubmergedSpeed;
}

void PhantomGalleon::FromJson(nlohmann::json& value) {
  ReadFloat(value["Bullet damage"], m_bulletDamage);
  ReadFloat(value["Summerged speed"], m_configuredSubmergedSpeed);
  m_submergedSpeed = m_configuredSubmergedSpeed;
}

void PhantomGalleon::ToJson(nlohmann::json& value) {
  value["Bullet damage"] = static_cast<double>(m_bulletDamage);
  value["Summerged speed"] = static_cast<double>(m_configuredSubmergedSpeed);
}
