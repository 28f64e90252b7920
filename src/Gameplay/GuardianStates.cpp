/*
 * Carries a turret's attack from waiting through aiming to the shot. ShootState fixes the whole
 * shot on entry, and both the preview and the ball use those stored values, so neither follows a
 * ship that moves afterwards. The states share the Guardian and read its m_target afresh.
 * ShootState also keeps a pointer to it, set in OnEnter, which must therefore run before its
 * Update.
 */
#include "Gameplay/GuardianStates.h"

#include <cctype>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "Composition/GameObject.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Transform.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/Guardian.h"
#include "Gameplay/Projectiles.h"
#include "Graphics/Viewport.h"
#include "Graphics/Window.h"
#include "Math/RandomEngine.h"
#include "Network/NetProtocol.h"
#include "Network/NetworkManager.h"

namespace {
constexpr const char* kShotSound = "data/sfx/Guardian_Shoot.mp3";
constexpr float kShotDamage = 100.0f;
const glm::vec4 kPreviewColour(0.9f, 0.05f, 0.1f, 0.4f);

// The reference cast throws std::bad_cast when the machine's owner is not a Guardian, so these
// states cannot serve another kind of agent.
Guardian& OwnerOf(const StateMachine::State& state) { return dynamic_cast<Guardian&>(*state.m_machine->m_owner); }

template <typename T>
void ChangeTo(const StateMachine::State& state) {
  if (StateMachine* machine = OwnerOf(state).FindStateMachine(Guardian::kMachineName)) machine->ChangeState<T>();
}
}  // namespace

void IdleState::Update(float) {
  if (OwnerOf(*this).m_target) ChangeTo<AimState>(*this);
}

void AimState::Update(float) {
  if (!OwnerOf(*this).m_target) ChangeTo<IdleState>(*this);
  if (m_time > m_aimTime) ChangeTo<ShootState>(*this);
}

void WarningState::Update(float) {
  if (!OwnerOf(*this).m_target) ChangeTo<IdleState>(*this);
}

void ShootState::OnEnter() {
  m_guardian = &OwnerOf(*this);
  GameObject* turret = m_guardian->owner;
  GameObject* target = m_guardian->m_target;
  // The target can leave between the aim and this entry, so it is checked again before its volumes
  // are read.
  if (!target || !turret) return ChangeTo<IdleState>(*this);
  if (turret->boundingVolumes.size() < 2 || !turret->boundingVolumes[1].volume) {
    m_guardian->ReportOnce("it needs two volumes (the zone, then the one giving the shot's height); no shot");
    return ChangeTo<IdleState>(*this);
  }
  if (target->boundingVolumes.empty() || !target->boundingVolumes[0].volume) {
    m_guardian->ReportOnce("its target \"" + target->name + "\" has no volume to aim at; no shot");
    return ChangeTo<IdleState>(*this);
  }
  // Half extents are doubled to get the full height: a half height of 50 starts the ball 100 above
  // the turret's position.
  m_spawnHeight = 2.0f * turret->boundingVolumes[1].volume->GetHalfExtents().y;
  m_offsetX = RandomFloat(-m_spread, m_spread);
  m_offsetZ = RandomFloat(-m_spread, m_spread);
  const glm::vec3 position = PositionOf(*turret);
  const glm::vec3 aim = target->boundingVolumes[0].volume->GetWorldCenter();
  m_spawnPoint = glm::vec3(position.x, position.y + m_spawnHeight, position.z);
  const float t = m_flightTime;
  // Each horizontal part is distance over time; the vertical part adds 4.9 * t to make up for a
  // fall of 4.9 * t * t. With t = 2 and no offset, an aim point 200 away in x and 100 below the
  // spawn point gives x = 100 and y = -50 + 9.8 = -40.2.
  m_launchVelocity = glm::vec3((aim.x - position.x + m_offsetX) / t, (aim.y - m_spawnPoint.y) / t + 4.9f * t,
                               (aim.z - position.z + m_offsetZ) / t);
  const float h = std::sqrt(m_launchVelocity.x * m_launchVelocity.x + m_launchVelocity.z * m_launchVelocity.z);
  // The negated comparison also catches NaN. A flight time of 0, for example, makes the parts
  // infinite or NaN, and the division by h below would then spoil the preview direction.
  if (!(h > 0.0f) || !std::isfinite(h)) {
    m_guardian->ReportOnce("its shot has no horizontal direction; no shot");
    return ChangeTo<IdleState>(*this);
  }
  m_previewDirection = glm::vec3(m_launchVelocity.z / h, 0.0f, m_launchVelocity.x / h);
}

void ShootState::Update(float) {
  if (m_time <= m_previewTime) return DrawPreview();
  Fire();
}

void ShootState::DrawPreview() const {
  const GameManager& match = GameManager::GetInstance();
  Window& window = Window::GetInstance();
  const glm::vec3 edgeA = m_spawnPoint + m_previewHalfWidth * m_previewDirection;
  const glm::vec3 edgeB = m_spawnPoint - m_previewHalfWidth * m_previewDirection;
  const Viewport wholeWindow(0, 0, window.GetWidth(), window.GetHeight());
  for (const auto& [key, record] : match.m_players) {
    if (match.m_localGame) {
      // Players of a local game share the window, so the path goes into the viewport stored under
      // each player's key; a player without one is skipped.
      const auto viewport = window.GetViewports().find(key);
      if (viewport == window.GetViewports().end()) continue;
      DrawTrajectory(edgeA, edgeB, m_launchVelocity, kPreviewColour, record.m_followCamera, viewport->second);
    } else if (record.m_followCamera) {
      DrawTrajectory(edgeA, edgeB, m_launchVelocity, kPreviewColour, record.m_followCamera, wholeWindow);
    }
  }
}

void ShootState::Fire() {
  Guardian& guardian = *m_guardian;
  GameObject* turret = guardian.owner;
  if (!turret || !turret->space) return;
  const bool local = GameManager::GetInstance().m_localGame;
  if (!local && (!Guardian::IsShooter() || !guardian.m_target)) return;
  SpawnCannonBall(m_ballRenderSettings, m_spawnPoint, m_launchVelocity, "AI" + turret->name, *turret->space,
                  kShotDamage);
  if (local) {
    if (SoundEmitter* emitter = turret->GetComponent<SoundEmitter>()) emitter->Play(kShotSound);
  } else {
    SendShot();
  }
  ChangeTo<AimState>(*this);
}

void ShootState::SendShot() {
  const std::string& name = m_guardian->owner->name;
  // The cast matters because isdigit is undefined for negative char values.
  if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.back()))) {
    m_guardian->ReportOnce("its name does not end in a digit, so its shots are not sent to the other machines");
    return;
  }
  // Only the last character becomes the turret's number: a name ending in 3 sends 3, and one
  // ending in 12 sends 2.
  NetMessage fire = NetProtocol::BuildFireMessage(kShotDamage, m_launchVelocity, m_spawnPoint, FireKind::GUARDIAN_SHOT,
                                                  NetworkManager::CurrentPeer(), name.back() - '0');
  fire.sendTwice = true;
  NetworkManager::QueueMessage(fire);
}
