/*
 * Keeps a blast dormant until Activate, then lets it act until its countdown drops below zero and
 * its object is destroyed. m_active gates both the countdown and the contact handling, so a
 * dormant blast does not age.
 */
#include "Gameplay/FireworkExplosion.h"

#include <imgui.h>

#include "Audio/AudioSettings.h"
#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/SoundEmitter.h"
#include "Core/FrameTimer.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Junk.h"
#include "Graphics/ParticleSystem.h"

namespace {
void SetEmitting(GameObject* object, bool emitting) {
  if (ParticleSystem* particles = object ? object->GetComponent<ParticleSystem>() : nullptr)
    particles->emitting = emitting;
}
}  // namespace

void FireworkExplosion::Initialize() {
  // The path serves as both file and key, and the contact handler must use the same key to play
  // it.
  if (SoundEmitter* emitter = owner ? owner->GetComponent<SoundEmitter>() : nullptr) emitter->AddSound(kSound, kSound);
}

void FireworkExplosion::Activate() {
  SetEmitting(owner, true);
  // The timer counts down from the lifetime, so activating again during a blast extends it to a
  // full lifetime.
  m_timer = m_lifetime;
  m_active = true;
}

void FireworkExplosion::Update() {
  if (!m_active) return;
  m_timer -= FrameTimer::GetInstance().dt();
  if (m_timer >= 0.0f) return;
  SetEmitting(owner, false);
  // Cleared before the owner is destroyed, so a contact still delivered afterwards has no effect.
  m_active = false;
  m_timer = m_lifetime;
  if (owner && owner->alive) owner->Destroy();
}

void FireworkExplosion::OnCollisionStarted(const CollisionStartedEvent& event) {
  if (!m_active || !owner || event.A != owner || !event.B) return;
  BoatStats* stats = event.B->GetComponent<BoatStats>();
  // Junks are immune to this blast whichever junk fired the rocket, because the test looks at the
  // ship's type, not its name.
  if (!stats || event.B->GetComponent<Junk>()) return;
  stats->TakeDamage(m_damage * FrameTimer::GetInstance().dt());
  if (SoundEmitter* emitter = owner->GetComponent<SoundEmitter>()) {
    emitter->Play(kSound);
    emitter->SetVolume(kSound, AudioSettings::GetInstance().GetEffectsVolume());
  }
}

void FireworkExplosion::Edit() { ImGui::InputFloat("FireworkExplosion", &m_damage, 0.0f, 0.0f, "%.3f"); }

void FireworkExplosion::FromJson(nlohmann::json& value) { ReadFloat(value["FireworkExplosion"], m_damage); }

void FireworkExplosion::ToJson(nlohmann::json& value) { value["FireworkExplosion"] = static_cast<double>(m_damage); }
