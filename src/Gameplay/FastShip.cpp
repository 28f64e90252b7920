/*
 * Runs the trireme's dash as a small state machine over m_dashReady, m_dashCharge and m_dashing.
 * Each update plays the ship's sounds, then UpdateDash reads the control, drives the body or
 * recharges, moves the camera's view angle, and finally lets AnimateOars follow m_dashing. A ram,
 * an early release or sinking all end the dash through SpendDash, while running out of charge is
 * handled inside UpdateDash. Network messages are queued beside the local effects.
 */
#include "Gameplay/FastShip.h"

#include <algorithm>
#include <string>

#include <imgui.h>

#include "Audio/AudioSettings.h"
#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/EditorLevel.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/GameManager.h"
#include "Graphics/SphericalCamera.h"
#include "Graphics/Window.h"
#include "Math/Interpolation.h"
#include "Network/BaseNetwork.h"
#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "Network/NetworkManager.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
const char* const kPaddlingSound = "data/sfx/Trirreme_Paddling.mp3";
const char* const kOarArchetype = "data/archetypes/TrirremePaddle.json";
constexpr float kViewChangeTime = 0.75f;
// The oars: the first lock's x, the spacing toward the stern, and per side the z at rest and at full stroke.
constexpr float kOarRowStart = 12.0f;
constexpr float kOarSpacing = 1.67f;
constexpr float kRightRestZ = -4.0f;
constexpr float kRightStrokeZ = 5.5f;
constexpr float kLeftRestZ = 4.0f;
constexpr float kLeftStrokeZ = -5.5f;
constexpr float kOarRestHeight = 5.0f;
constexpr float kOarStrokeHeight = 5.8f;
constexpr float kOarLiftAngle = 30.0f;

// RAM_DAMAGE for the rammed ship, whose player index is the one the network's player table gives its name;
// nothing for a ship that is no player's.
void QueueRamDamage(const GameObject& rammed, float damage) {
  // Without a peer there is nobody to tell, and the damage the caller has already dealt locally
  // stands alone.
  BaseNetwork* peer = NetworkManager::CurrentPeer();
  if (!peer) return;
  for (int index = 0; index < kNetMaxPlayers; ++index) {
    if (peer->PlayerName(index) != rammed.name) continue;
    RamDamagePayload payload;
    payload.targetIndex = index;
    payload.damage = damage;
    NetworkManager::QueueMessage(NetProtocol::BuildMessage(NetMessageType::RAM_DAMAGE, peer, payload));
    return;
  }
}
}  // namespace

void FastShip::QueueTriremeEvent(bool barrelShot, bool paddling) {
  TriremeEventPayload payload;
  payload.barrelShot = barrelShot;
  payload.paddling = paddling;
  NetworkManager::QueueMessage(
      NetProtocol::BuildMessage(NetMessageType::TRIREME_EVENT, NetworkManager::CurrentPeer(), payload));
}

void FastShip::Initialize() {
  if (!owner) return;
  m_movement = owner->GetComponent<BoatMovement>();
  MakeParkedChalice("ChaliceFastShip", 2);
  m_emitter = Emitter();
  if (m_emitter) m_emitter->AddSound(kPaddlingSound, kPaddlingSound);
  m_dashCharge = m_dashChargeMaximum;
  if (GameStateManager::GetInstance().CurrentIs<EditorLevel>()) return;
  MakeOars();
}

void FastShip::MakeOars() {
  // The first right oar marks the whole set as made, so a repeated Initialize does not add a
  // second set.
  if (!owner->space || m_rightOars[0]) return;
  const auto make = [this](const char* prefix, int i, float z, bool turned) {
    GameObject* oar = owner->space->CreateObject(kOarArchetype);
    oar->name = prefix + std::to_string(i);
    if (Transform* transform = oar->GetComponent<Transform>()) {
      // Oar 0 sits at x = 12 and oar 11 at 12 - 1.67 * 11 = -6.37.
      transform->SetPosition(glm::vec3(kOarRowStart - kOarSpacing * static_cast<float>(i), kOarRestHeight, z));
      if (turned) transform->SetRotation(glm::vec3(transform->rotation.x, 180.0f, transform->rotation.z));
    }
    oar->SetParent(owner);
    return oar;
  };
  for (int i = 0; i < kOarsPerSide; ++i) m_rightOars[static_cast<size_t>(i)] = make("RightPaddle", i, kRightRestZ, false);
  for (int i = 0; i < kOarsPerSide; ++i) m_leftOars[static_cast<size_t>(i)] = make("LeftPaddle", i, kLeftRestZ, true);
}

void FastShip::Update() {
  const GameManager& match = GameManager::GetInstance();
  if (match.m_cinematic || match.m_matchOver || !owner) return;
  // Fetched anew so that UpdateDash, which uses the pointer unchecked, never works with one left
  // from an earlier frame.
  m_movement = owner->GetComponent<BoatMovement>();
  if (!m_movement) return;
  UpdateShipSounds(*m_movement);
  if (Afloat()) {
    UpdateDash();
  } else if (m_dashing) {
    // A sinking ship is no longer driven.
    SpendDash();
  }
}

void FastShip::RestartViewChange(const SphericalCamera* camera) {
  m_viewTimer = 0.0f;
  // Starting from the camera's actual angle avoids a jump when a change is interrupted halfway,
  // for example by letting go while the view is still widening.
  if (camera) m_currentViewAngle = camera->fov;
}

void FastShip::SetViewAngle(SphericalCamera& camera, float angle) const {
  camera.fov = angle;
  const auto& viewports = Window::GetInstance().GetViewports();
  const auto viewport = viewports.find(owner->name);
  // The height test guards the division below; a 1920 by 1080 viewport gives an aspect of about
  // 1.78.
  const bool sized = viewport != viewports.end() && viewport->second.height > 0;
  camera.SetProjection(sized ? static_cast<float>(viewport->second.width) / static_cast<float>(viewport->second.height)
                             : 0.0f);
}

void FastShip::SpendDash() {
  m_dashing = false;
  // Clearing readiness along with the charge makes a new dash wait for a full recharge, even if
  // the control is pressed again at once.
  m_dashReady = false;
  m_dashCharge = 0.0f;
  if (m_emitter) m_emitter->SetPaused(kPaddlingSound, true);
}

void FastShip::UpdateDash() {
  if (!Record()) return;
  SphericalCamera* camera = FollowCamera();
  const float dt = FrameTimer::GetInstance().dt();
  const KeyState dash = Control(PadButton::Y, Key::Space);
  if (dash == KeyState::Pressed) {
    if (m_emitter && m_dashReady) {
      m_emitter->SetLooping(kPaddlingSound, true);
      m_emitter->SetVolume(kPaddlingSound, AudioSettings::GetInstance().GetEffectsVolume());
      m_emitter->SetPaused(kPaddlingSound, false);
      m_emitter->Play(kPaddlingSound);
    }
    // Restarted even when the dash is not ready; the timer then serves the return to the normal
    // angle.
    RestartViewChange(camera);
  }
  // Must come before the held branch: spending the charge here sends this same frame into
  // recharging.
  if (dash == KeyState::Released && m_dashReady) {
    RestartViewChange(camera);
    SpendDash();
  }
  if (IsDown(dash) && m_dashCharge >= 0.0f && m_dashReady) {
    // The velocity is overwritten, not added to, on each dashing frame, so the ship keeps a steady
    // 225 along its heading and sideways drift is cancelled.
    if (RigidBody* body = owner->GetComponent<RigidBody>()) body->m_velocity = m_dashVelocity * m_movement->m_forward;
    m_dashing = true;
    m_dashCharge -= dt;
    // The charge may end slightly below zero by part of a frame. m_dashing stays true until the
    // next update, which enters the recharge branch because readiness is gone.
    if (m_dashCharge <= 0.0f) {
      RestartViewChange(camera);
      m_dashReady = false;
      if (m_emitter) m_emitter->SetPaused(kPaddlingSound, true);
    }
    QueueTriremeEvent(false, true);
    if (m_viewTimer <= kViewChangeTime) {
      const float angle = Lerp(m_currentViewAngle, m_dashViewAngle, m_viewTimer, kViewChangeTime);
      // Each result becomes the next starting angle, so the view closes a share of the remaining
      // gap every frame instead of following a fixed start.
      m_currentViewAngle = angle;
      m_viewTimer += dt;
      if (camera) SetViewAngle(*camera, angle);
    }
  } else {
    m_dashing = false;
    // Recharging gains one second per second, so an empty charge needs 4 s. Readiness is set one
    // update after the maximum is reached, as filling and flagging are separate branches.
    if (m_dashCharge < m_dashChargeMaximum)
      m_dashCharge = std::min(m_dashCharge + dt, m_dashChargeMaximum);
    else
      m_dashReady = true;
    m_viewTimer += dt;
    if (m_viewTimer <= kViewChangeTime) {
      // The starting angle stays fixed here, unlike in the dash branch.
      const float angle = Lerp(m_currentViewAngle, m_normalViewAngle, m_viewTimer, kViewChangeTime);
      m_viewTimer += dt;
      if (camera) SetViewAngle(*camera, angle);
    }
  }
  QueueTriremeEvent(false, false);
  AnimateOars();
}

void FastShip::AnimateOars() {
  const float dt = FrameTimer::GetInstance().dt();
  // One phase runs both ways, so oars interrupted in mid-stroke return from where they are.
  m_strokePhase += m_dashing ? dt : -dt;
  const bool fullStroke = m_strokePhase >= m_strokePhaseMaximum;
  const bool atRest = m_strokePhase <= 0.0f;
  // Without the clamp a long dash would pile up phase, and the oars would stay at full stroke long
  // after it ended.
  m_strokePhase = std::clamp(m_strokePhase, 0.0f, m_strokePhaseMaximum);
  const float u = m_strokePhase;
  const float span = m_strokePhaseMaximum;
  // Halfway, at phase 0.45 of 0.9, the in-out ease gives 0.5 and z = -4 + 9.5 * 0.5 = 0.75, while
  // the ease-in gives 0.25, so the height is 5.2 and the lift 7.5 degrees.
  const float rightZ = Lerp(kRightRestZ, kRightStrokeZ, u, span, EaseInOutQuad);
  const float leftZ = Lerp(kLeftRestZ, kLeftStrokeZ, u, span, EaseInOutQuad);
  const float height = Lerp(kOarRestHeight, kOarStrokeHeight, u, span, EaseInQuad);
  const float lift = Lerp(0.0f, kOarLiftAngle, u, span, EaseInQuad);
  const auto pose = [&](GameObject* oar, float z) {
    Transform* transform = oar ? oar->GetComponent<Transform>() : nullptr;
    if (!transform) return;
    // Keeping x preserves the row spacing, and keeping the y rotation below preserves the half
    // turn of the left oars.
    transform->SetPosition(glm::vec3(transform->position.x, height, z));
    glm::vec3 rotation(lift, transform->rotation.y, transform->rotation.z);
    // The roll builds up from the oar's stored rotation, 4 degrees in a frame of 1/60 s, and is
    // zeroed at rest so that the next dash starts level.
    if (fullStroke) rotation.z -= m_oarSpinSpeed * dt;
    if (atRest) rotation.z = 0.0f;
    transform->SetRotation(rotation);
  };
  for (GameObject* oar : m_rightOars) pose(oar, rightZ);
  for (GameObject* oar : m_leftOars) pose(oar, leftZ);
}

void FastShip::OnCollisionStarted(const CollisionStartedEvent& event) {
  ShipTypeComp::OnCollisionStarted(event);
  if (!owner || event.A != owner || !event.B || !m_dashing || !owner->GetComponent<BoatMovement>()) return;
  BoatStats* rammed = event.B->GetComponent<BoatStats>();
  if (!rammed) return;
  // Ending the dash first means a second ship touched afterwards in the same dash takes no dash
  // damage.
  SpendDash();
  rammed->TakeDamage(m_dashDamage);
  QueueRamDamage(*event.B, m_dashDamage);
  RestartViewChange(FollowCamera());
}

void FastShip::Edit() {
  ImGui::InputFloat("Dash damage", &m_dashDamage, 0.0f, 0.0f, "%.3f");
  ImGui::InputFloat("Dash velocity", &m_dashVelocity, 0.0f, 0.0f, "%.3f");
  ImGui::InputFloat("Barrel damage", &m_barrelDamage, 0.0f, 0.0f, "%.3f");
}

void FastShip::FromJson(nlohmann::json& value) {
  ReadFloat(value["Dash damage"], m_dashDamage);
  ReadFloat(value["Dash velocity"], m_dashVelocity);
  ReadFloat(value["Barrel damage"], m_barrelDamage);
}

void FastShip::ToJson(nlohmann::json& value) {
  value["Dash damage"] = static_cast<double>(m_dashDamage);
  value["Dash velocity"] = static_cast<double>(m_dashVelocity);
  value["Barrel damage"] = static_cast<double>(m_barrelDamage);
}
