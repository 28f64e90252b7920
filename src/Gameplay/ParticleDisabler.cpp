/*
 * Counts seconds from the first update and ends an effect in two steps, first its emission and
 * then the whole object. Initialize looks up the ParticleSystem that Update switches off; without
 * one the object is still removed on time.
 */
#include "Gameplay/ParticleDisabler.h"

#include <imgui.h>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Core/FrameTimer.h"
#include "Graphics/ParticleSystem.h"

void ParticleDisabler::Initialize() { m_particles = owner ? owner->GetComponent<ParticleSystem>() : nullptr; }

void ParticleDisabler::Update() {
  m_elapsed += FrameTimer::GetInstance().dt();
  if (m_elapsed >= m_lifetime && m_particles) m_particles->emitting = false;
  // With the default times the emission stops at 2 s and the owner goes at 2 + 1 = 3 s.
  if (m_elapsed >= m_lifetime + m_extraTime && owner) owner->Destroy();
}

void ParticleDisabler::Edit() {
  ImGui::InputFloat("Time to disabling", &m_lifetime, 0.1f, 0.25f, "%.3f");
  ImGui::InputFloat("Extra time till destruction", &m_extraTime, 0.1f, 0.25f, "%.3f");
}

void ParticleDisabler::FromJson(nlohmann::json& value) {
  ReadFloat(value["LifeTime"], m_lifetime);
  ReadFloat(value["Extra time till destruction"], m_extraTime);
}

void ParticleDisabler::ToJson(nlohmann::json& value) {
  value["LifeTime"] = m_lifetime;
  value["Extra time till destruction"] = m_extraTime;
}
