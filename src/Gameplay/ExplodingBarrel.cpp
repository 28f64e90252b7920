/*
 * Runs a barrel through two phases kept apart by m_exploded: counting down, then waiting for
 * removal. The countdown and a ship's touch both lead to Explode, which spawns the blast as a
 * separate object, so the blast's 5 active seconds can outlast the barrel's 4.
 */
#include "Gameplay/ExplodingBarrel.h"

#include <limits>

#include <imgui.h>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Core/FrameTimer.h"
#include "Gameplay/BarrelShooting.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Projectiles.h"
#include "Gameplay/WeaponBlast.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
constexpr float kHeavier = 5.0f;
constexpr float kLightestMass = 0.01f;
}  // namespace

void ExplodingBarrel::Initialize() {
  m_countdownTimer = 0.0f;
  m_exploded = false;
  m_removalTimer = 0.0f;
  m_body = owner ? owner->GetComponent<RigidBody>() : nullptr;
}

void ExplodingBarrel::Update() {
  const float dt = FrameTimer::GetInstance().dt();
  if (!m_exploded) {
    m_countdownTimer += dt;
    if (m_countdownTimer > m_countdown) Explode();
    // Returning here keeps the removal delay from starting in the frame of the explosion; it
    // begins with the next update.
    return;
  }
  m_removalTimer += dt;
  if (m_removalTimer > m_removalDelay && owner && owner->alive) owner->Destroy();
}

void ExplodingBarrel::OnCollisionStarted(const CollisionStartedEvent& event) {
  if (!owner || event.A != owner || !event.B) return;
  if (event.B->GetComponent<BoatStats>() && !event.B->GetComponent<BarrelShooting>()) Explode();
}

void ExplodingBarrel::Explode() {
  if (m_exploded || !owner) return;
  Space* space = FirstSpace();
  if (space) {
    WeaponBlast blast;
    blast.position = PositionOf(*owner);
    blast.name = "Explosion" + owner->name;
    blast.damage = m_damage;
    blast.activeTime = m_explosionActiveTime;
    blast.sound = "data/sfx/Barrel_Explosion.mp3";
    SpawnWeaponBlast(blast, *space);
  }
  if (m_body) {
    // The body stores inverse mass: 0.5 means mass 2, which becomes 5 / 0.5 = 10 and is stored
    // back as 0.1.
    float mass = kHeavier / m_body->m_invMass;
    // Written as a negated comparison so that NaN also falls back to the lightest mass, which
    // keeps the division below finite.
    if (!(mass >= std::numeric_limits<float>::epsilon())) mass = kLightestMass;
    m_body->m_invMass = 1.0f / mass;
  }
  m_exploded = true;
}

void ExplodingBarrel::Edit() { ImGui::InputFloat("Time to explosion", &m_countdown, 0.05f, 0.2f, "%.3f"); }

void ExplodingBarrel::FromJson(nlohmann::json& value) { ReadFloat(value["Exploding time"], m_countdown); }

void ExplodingBarrel::ToJson(nlohmann::json& value) { value["Exploding time"] = static_cast<double>(m_countdown); }
