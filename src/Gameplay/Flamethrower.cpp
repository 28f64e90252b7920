/*
 * Burns a ship that stays in the flame range: each lasting contact reads the flame switch from the
 * Junk on the parent object, then takes damage from the other object's BoatStats.
 */
#include "Gameplay/Flamethrower.h"

#include <imgui.h>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Core/FrameTimer.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Junk.h"

void Flamethrower::OnCollisionPersisted(const CollisionPersistedEvent& event) {
  if (!owner || event.A != owner || !event.B || !owner->parent) return;
  const Junk* junk = owner->parent->GetComponent<Junk>();
  if (!junk || !junk->m_flamesOn) return;
  BoatStats* stats = event.B->GetComponent<BoatStats>();
  // Scaling by the frame time keeps the loss independent of frame rate: at 85 per second, a 0.02 s
  // frame costs 1.7.
  if (stats && !event.B->GetComponent<Junk>()) stats->TakeDamage(m_damagePerSecond * FrameTimer::GetInstance().dt());
}

void Flamethrower::Edit() { ImGui::InputFloat("FlameRangeDmg", &m_damagePerSecond, 0.0f, 0.0f, "%.3f"); }

void Flamethrower::FromJson(nlohmann::json& value) { ReadFloat(value["FlameRangeDmg"], m_damagePerSecond); }

void Flamethrower::ToJson(nlohmann::json& value) { value["FlameRangeDmg"] = static_cast<double>(m_damagePerSecond); }
