/*
 * Carries a ship through damage, sinking and respawning, along with the chalices it holds.
 * TakeDamage lowers the health and, at zero, clears m_alive and drops chalices. From then on
 * Update runs Sink each frame until the ship is deep enough for Respawn to put it back and set
 * m_alive again. Initialize must have stored the body's mass first, since Sink adds it every frame
 * and Respawn restores it.
 */
#include "Gameplay/BoatStats.h"

#include <algorithm>
#include <string>

#include <imgui.h>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Core/InputManager.h"
#include "Core/Log.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/MatchRecords.h"
#include "Graphics/Camera.h"
#include "Graphics/SphericalCamera.h"
#include "Math/RandomEngine.h"
#include "Model/Model.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
constexpr float kShakeDuration = 1.5f;
constexpr float kShakeIntensity = 0.6f;
constexpr float kSinkStep = 0.25f;
constexpr float kSinkRoll = 0.2f;
constexpr float kDropSpread = 10.0f;
constexpr float kDropHeight = 15.0f;
constexpr float kSmallestMass = 1.1920929e-7f;
constexpr int kMostCupsShown = 6;
const char* const kDamagedSound = "data/sfx/Damaged.mp3";


SphericalCamera* FollowCameraOf(const PlayerInfo* record) {
  return record ? dynamic_cast<SphericalCamera*>(record->m_followCamera.get()) : nullptr;
}
}  // namespace

void BoatStats::Initialize() {
  m_deaths = 0;
  m_displayedHealth = m_maxHealth;
  m_health = m_maxHealth;
  const RigidBody* body = owner ? owner->GetComponent<RigidBody>() : nullptr;
  if (!body) {
    Log::CoreError("BoatStats on \"" + (owner ? owner->name : std::string("no object")) +
                   "\" has no RigidBody; the ship keeps its mass while sinking");
    m_mass = 0.0f;
    return;
  }
  m_mass = body->m_invMass > 0.0f ? 1.0f / body->m_invMass : 0.0f;
}

// Masses too small to divide by are treated as 0.01, giving an inverse of 100 instead of an
// overflow or a division by zero.
float BoatStats::InverseMassOf(float mass) { return mass < kSmallestMass ? 1.0f / 0.01f : 1.0f / mass; }

void BoatStats::Edit() { ImGui::InputFloat("Health", &m_maxHealth, 0.0f, 0.0f, "%.3f"); }

void BoatStats::Update() {
  const float dt = FrameTimer::GetInstance().dt();
  if (m_recentlyHit) {
    m_hitTimer += dt;
    if (m_hitTimer >= kHitFeedbackTime) {
      m_recentlyHit = false;
      m_hitTimer = 0.0f;
    }
  }
#ifndef NDEBUG
  ToggleInvulnerability();
#endif
  // Closes a share of the gap each frame: with health 50, 100 displayed and a 0.02 s frame, the
  // display drops by 2 to 98.
  m_displayedHealth += (m_health - m_displayedHealth) * dt * 2.0f;
  if (!m_alive) {
    Sink();
    return;
  }
  m_reefTimer += dt;
}

void BoatStats::ToggleInvulnerability() {
  const InputManager& input = InputManager::GetInstance();
  if (input.GetKey(Key::LeftAlt) != KeyState::Held || input.GetKey(Key::LeftControl) != KeyState::Held ||
      input.GetKey(Key::I) != KeyState::Pressed)
    return;
  const PlayerInfo* record = owner ? GameManager::GetInstance().FindPlayer(owner->name) : nullptr;
  if (record && record->m_index == 0) m_invulnerable = !m_invulnerable;
}

void BoatStats::TakeDamage(float damage) {
  if (!owner) return;
  const GameManager& match = GameManager::GetInstance();
  // A mirrored remote ship is hurt on the machine that steers it.
  if (!match.m_localGame && owner->HasComponentNamed("BoatMovementNetworking")) return;
  if (m_invulnerable) return;
  // Limits shake and sound to once per kHitFeedbackTime; the damage itself is applied on every
  // hit.
  if (!m_recentlyHit) GiveHitFeedback();
  m_health -= damage;
  // Hits on a ship that is already sinking still lower its health but cannot trigger a second
  // drop. Respawn refills the health.
  if (m_health > 0.0f || !m_alive) return;
  m_alive = false;
  if (m_chalices <= 0) return;

  // Each earlier death raises the loss by one, up to what the ship holds. On the third sinking
  // m_deaths is 2, so a ship with five chalices drops three and a ship with two drops both.
  const int dropped = static_cast<int>(std::min<uint64_t>(m_deaths + 1, static_cast<uint64_t>(m_chalices)));
  SetChaliceCount(m_chalices - dropped);
  if (!match.m_localGame) MatchRecords::QueueChaliceCount(m_chalices);
  if (PlayerInfo* record = GameManager::GetInstance().FindPlayer(owner->name))
    record->m_chaliceCount = m_chalices;
  else
    Log::CoreWarn("Ship \"" + owner->name + "\" has no player record; the match does not see its drop");
  DropChalices(dropped);
}

void BoatStats::GiveHitFeedback() {
  if (SphericalCamera* camera = FollowCameraOf(GameManager::GetInstance().FindPlayer(owner->name))) {
    // A continuous shake is left as it is, because the timed one would overwrite its settings.
    if (!camera->shakeContinuous) {
      camera->shakeActive = true;
      camera->shakeStopRequested = false;
      camera->shakeDuration = kShakeDuration;
      camera->shakeIntensity = kShakeIntensity;
      camera->shakeElapsed = 0.0f;
    }
  }
  if (SoundEmitter* emitter = owner->GetComponent<SoundEmitter>()) emitter->Play(kDamagedSound);
  m_recentlyHit = true;
}

// Reuses chalices already in the space instead of creating any: those below kParkedHeight are
// moved to random points within 10 units of the ship on x and z and 15 above it. If fewer are
// parked than asked for, fewer are dropped.
void BoatStats::DropChalices(int count) {
  const Transform* shipTransform = owner->GetComponent<Transform>();
  if (!owner->space || !shipTransform || count <= 0) return;
  const bool network = !GameManager::GetInstance().m_localGame;
  int placed = 0;
  for (GameObject* object : owner->space->objects) {
    const Chalice* chalice = object->GetComponent<Chalice>();
    Transform* transform = object->GetComponent<Transform>();
    if (!chalice || !transform || transform->position.y >= kParkedHeight) continue;
    // z is drawn before x.
    const float dz = RandomFloat(-kDropSpread, kDropSpread);
    const float dx = RandomFloat(-kDropSpread, kDropSpread);
    const glm::vec3 dropPoint = shipTransform->position + glm::vec3(dx, kDropHeight, dz);
    transform->position = dropPoint;
    if (RigidBody* body = object->GetComponent<RigidBody>()) {
      body->m_targetPosition = dropPoint;
      // A parked chalice may have drifted; it lands where it is put.
      body->m_velocity = glm::vec3(0.0f);
      body->m_lastVelocity = glm::vec3(0.0f);
      body->m_acceleration = glm::vec3(0.0f);
    }
    if (network) MatchRecords::QueueChalicePlaced(chalice->m_id, dropPoint);
    if (++placed == count) return;
  }
}

void BoatStats::Sink() {
  if (!GameManager::GetInstance().m_localGame && owner->HasComponentNamed("BoatMovementNetworking")) return;
  SetSteering(false);
  RigidBody* body = owner->GetComponent<RigidBody>();
  if (body) {
    // Adds the starting mass every frame, so a ship of mass 2 goes to 4, then 6, and its inverse
    // mass falls from 0.5 to 0.25.
    const float mass = (body->m_invMass > 0.0f ? 1.0f / body->m_invMass : 0.0f) + m_mass;
    body->m_invMass = InverseMassOf(mass);
  }
  if (SphericalCamera* camera = FollowCameraOf(GameManager::GetInstance().FindPlayer(owner->name)))
    camera->following = false;
  Transform* transform = owner->GetComponent<Transform>();
  if (!transform) return;
  // A fixed step per frame, not per second: 10 units take 40 frames.
  transform->position.y -= kSinkStep;
  if (body) body->m_targetPosition = transform->position;
  transform->SetRotation(transform->rotation + glm::vec3(0.0f, 0.0f, kSinkRoll));
  if (transform->position.y >= kRespawnDepth) return;
  Respawn();
}

// Uses the Transform without a test, relying on Sink having returned earlier when there is none.
void BoatStats::Respawn() {
  SphericalCamera* camera = FollowCameraOf(GameManager::GetInstance().FindPlayer(owner->name));
  if (camera) camera->following = true;
  m_alive = true;
  Transform* transform = owner->GetComponent<Transform>();
  RigidBody* body = owner->GetComponent<RigidBody>();
  transform->position = m_spawnPosition;
  if (body) body->m_targetPosition = m_spawnPosition;
  transform->SetRotation(m_spawnRotation);
  if (camera) camera->yaw = m_spawnRotation.y + 180.0f;
  m_health = m_maxHealth;
  // Counted on the return, not at the moment of sinking, which is why TakeDamage adds one.
  m_deaths += 1;
  if (body) body->m_invMass = InverseMassOf(m_mass);
  SetSteering(true);
}

// Turning steering back on does not clear m_forceStop, so BoatMovement steps any remaining gear
// down to 0 until the player raises it.
void BoatStats::SetSteering(bool steering) {
  BoatMovement* movement = owner->GetComponent<BoatMovement>();
  if (!movement) return;
  if (!steering) movement->m_forceStop = true;
  movement->enabled = steering;
}

void BoatStats::SetChaliceCount(int count) {
  m_chalices = count;
  std::string mesh = "data/meshes/KV_MR_Chalice";
  // Counts 0 and 1 use the plain mesh name, 3 gives the suffix _3, and 9 is capped to _6. A count
  // of 0 is hidden through the shader instead.
  if (count > 1) mesh += "_" + std::to_string(std::min(count, kMostCupsShown));
  mesh += ".obj";
  RenderSettings settings;
  settings.shaderName = count > 0 ? "light" : "invisible";
  settings.faceRenderMode = 1032;
  settings.triangleRenderOrder = 2305;
  settings.fillmode = 6914;
  settings.colour = glm::vec4(1.0f);
  if (!owner) return;
  for (GameObject* child : owner->children) {
    if (child->name != "Billboard") continue;
    if (Model* model = child->GetComponent<Model>()) model->SetMesh(mesh, settings);
    // Only the first child with that name is considered, even if it has no Model.
    return;
  }
}

// The key holds the maximum; Initialize fills the current and displayed health from it, so loading
// has to come first.
void BoatStats::FromJson(nlohmann::json& value) { ReadFloat(value["health"], m_maxHealth); }

void BoatStats::ToJson(nlohmann::json& value) { value["health"] = m_maxHealth; }
