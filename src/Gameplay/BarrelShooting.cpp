/*
 * Runs the cooldown, reads the drop button and spawns a barrel behind the ship. Update counts
 * m_timer while m_ready is false; a drop clears m_ready, which starts the count again. DropBarrel
 * is static and uses none of this state, so a call to it from elsewhere is not held back by the
 * cooldown.
 */
#include "Gameplay/BarrelShooting.h"

#include <imgui.h>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Space.h"
#include "Core/FrameTimer.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/FastShip.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/Projectiles.h"
#include "Math/RandomEngine.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
constexpr float kDropDistance = 40.0f;
constexpr float kDropHeight = 10.0f;
constexpr float kBarrelScale = 0.25f;
}  // namespace

GameObject* BarrelShooting::DropBarrel(const glm::vec3& position, const glm::vec3& forward, float force) {
  Space* space = FirstSpace();
  if (!space) return nullptr;
  SpawnTransform spawn;
  // With the ship at the origin and forward (0, 0, 1) the barrel appears at (0, 10, -40).
  spawn.position = position - kDropDistance * forward + glm::vec3(0.0f, kDropHeight, 0.0f);
  spawn.rotation = glm::vec3(90.0f, RandomFloat(0.0f, 360.0f), 0.0f);
  spawn.scale = glm::vec3(kBarrelScale);
  GameObject* barrel = space->CreateObject(kBarrelArchetype, spawn);
  // A body made outside the physics step takes the push in its next first sub-step.
  RigidBody* body = barrel->GetComponent<RigidBody>();
  if (body && body->m_firstSubStep) body->m_force -= force * forward;
  return barrel;
}

// m_ready is left alone, so with its default the first drop needs no wait.
void BarrelShooting::Initialize() { m_timer = 0.0f; }

void BarrelShooting::Update() {
  const GameManager& match = GameManager::GetInstance();
  const BoatMovement* movement = owner ? owner->GetComponent<BoatMovement>() : nullptr;
  // A cinematic or a finished match also halts the cooldown, as the timer is counted below this
  // return.
  if (!movement || match.m_cinematic || match.m_matchOver) return;
  if (!m_ready) {
    m_timer += FrameTimer::GetInstance().dt();
    if (m_timer > m_cooldown) {
      m_timer = 0.0f;
      m_ready = true;
    }
  }
  // The cooldown above runs on even when the ship is not afloat. A press made before m_ready is
  // set is not stored for later.
  if (!Record() || !Afloat() || !m_ready || Control(PadButton::X, Key::N) != KeyState::Pressed) return;
  FastShip::QueueTriremeEvent(true, false);
  DropBarrel(PositionOf(*owner), movement->m_forward, m_shootForce);
  PlayOnShip("data/sfx/Barrel_Shooting.mp3");
  m_ready = false;
}

void BarrelShooting::Edit() { ImGui::InputFloat("Cooldown Time", &m_cooldown, 0.05f, 0.2f, "%.3f"); }

void BarrelShooting::FromJson(nlohmann::json& value) {
  ReadFloat(value["Cooldown Time"], m_cooldown);
  ReadFloat(value["Shoot force"], m_shootForce);
}

void BarrelShooting::ToJson(nlohmann::json& value) {
  value["Cooldown Time"] = static_cast<double>(m_cooldown);
  value["Shoot force"] = static_cast<double>(m_shootForce);
}
