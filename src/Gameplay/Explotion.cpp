/*
 * Drives a blast by one timer with two thresholds: with the default 2.5 s it stops colliding after
 * 2.5 and is destroyed after 3.5.
 */
#include "Gameplay/Explotion.h"

#include <string>

#include <imgui.h>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/CollisionListener.h"
#include "Composition/GameObject.h"
#include "Core/FrameTimer.h"
#include "Gameplay/BoatStats.h"
#include "Graphics/ParticleSystem.h"

namespace {
// Seconds a spent blast stays (its particles fade) before it is removed.
constexpr float kFadeTime = 1.0f;
}  // namespace

void Explotion::Update() {
  m_timer += FrameTimer::GetInstance().dt();
  // Runs on every frame of the fade too; StopColliding returns early when there is no listener
  // left to remove.
  if (m_timer > m_activeTime) StopColliding();
  if (m_timer > m_activeTime + kFadeTime && owner && owner->alive) owner->Destroy();
}

void Explotion::OnCollisionStarted(const CollisionStartedEvent& event) {
  if (!owner || event.A != owner || !event.B || !IsActive()) return;
  // Ownership is carried by the name alone: a blast named "ExplosionRed" spares a ship named
  // "Red", so renaming either object changes who is hurt.
  if (owner->name.find(event.B->name) != std::string::npos) return;
  if (BoatStats* stats = event.B->GetComponent<BoatStats>()) stats->TakeDamage(m_damage);
}

void Explotion::StopColliding() {
  if (!owner || !CollisionListener::RemoveFrom(*owner)) return;
  if (ParticleSystem* particles = owner->GetComponent<ParticleSystem>()) particles->emitting = false;
}

void Explotion::Edit() {
  ImGui::TextUnformatted("The weapon that makes the blast sets its damage and active time.");
}
