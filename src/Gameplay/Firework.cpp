/*
 * Turns the rocket's first valid contact into a separate blast object and switches it on.
 * m_explosion doubles as the once-only flag: while it is set, later contacts are ignored.
 */
#include "Gameplay/Firework.h"

#include <imgui.h>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/FireworkExplosion.h"
#include "Gameplay/Flamethrower.h"
#include "Gameplay/Junk.h"
#include "Gameplay/Projectiles.h"

void Firework::OnCollisionStarted(const CollisionStartedEvent& event) {
  if (!owner || event.A != owner || m_explosion || !owner->space) return;
  // A null other object is the sea and skips this filter. A ship carrying a Flamethrower is passed
  // over just like a junk, and so is anything without BoatStats.
  if (const GameObject* other = event.B) {
    if (!other->GetComponent<BoatStats>() || other->GetComponent<Junk>() || other->GetComponent<Flamethrower>())
      return;
  }
  // Made where the rocket lands, so no blast waits in the level for a rocket that never lands.
  SpawnTransform spawn;
  spawn.position = PositionOf(*owner);
  m_explosion = owner->space->CreateObject(kExplosionArchetype, spawn);
  // The blast ignores updates and contacts until activated, so without this call it would neither
  // hurt ships nor expire.
  if (FireworkExplosion* blast = m_explosion->GetComponent<FireworkExplosion>()) blast->Activate();
}

void Firework::Edit() { ImGui::InputFloat("FireworkDamage", &m_fireworkDamage, 0.0f, 0.0f, "%.3f"); }

void Firework::FromJson(nlohmann::json& value) { ReadFloat(value["FireworkDamage"], m_fireworkDamage); }

void Firework::ToJson(nlohmann::json& value) { value["FireworkDamage"] = static_cast<double>(m_fireworkDamage); }
