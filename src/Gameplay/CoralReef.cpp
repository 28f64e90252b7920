/*
 * Turns collision events into reef effects on a ship. While a contact persists, the ship is kept
 * in this reef's set and its player's view shakes; once the reef timer in its BoatStats has passed
 * the interval, a hit deals damage, slows the ship and zeroes the timer. When the contact ends,
 * the ship leaves the set, and the effects are lifted only if no other reef's set still holds it.
 * The timer is only compared and reset here, not advanced.
 */
#include "Gameplay/CoralReef.h"

#include <imgui.h>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/GameManager.h"
#include "Graphics/SphericalCamera.h"
#include "Network/NetworkManager.h"

namespace {
constexpr float kShakeIntensity = 0.2f;
// Elapsed time a stopped held shake resumes from: its fade-out ends at 1 s.
constexpr float kShakeFadeOutStart = 0.8f;

// Whether the reef camera of a contact may belong to the player named name on this machine.
bool ShakesHere(const std::string& name) {
  // A local game accepts every name, so each player on this machine can get the shake; outside a
  // local game, having no peer means no shake at all.
  if (GameManager::GetInstance().m_localGame) return true;
  const BaseNetwork* peer = NetworkManager::CurrentPeer();
  return peer && name == peer->PlayerName(peer->m_ownIndex);
}

bool OnAnotherReef(const CoralReef& left, const GameObject* ship) {
  for (LogicComp* logic : LogicComp::GetAll()) {
    const auto* reef = dynamic_cast<const CoralReef*>(logic);
    if (reef && reef != &left && reef->Touches(ship)) return true;
  }
  return false;
}
}  // namespace

SphericalCamera* CoralReef::ContactCamera(const GameObject* first, const GameObject* other) {
  GameManager& match = GameManager::GetInstance();
  for (const GameObject* object : {first, other}) {
    if (!object || !ShakesHere(object->name)) continue;
    if (PlayerInfo* record = match.FindPlayer(object->name))
      return dynamic_cast<SphericalCamera*>(record->m_followCamera.get());
  }
  return nullptr;
}

void CoralReef::StartShake(SphericalCamera* camera) {
  if (!camera) return;
  camera->shakeActive = true;
  camera->shakeContinuous = true;
  camera->shakeStopRequested = false;
  camera->shakeElapsed = 0.0f;
  camera->shakeIntensity = kShakeIntensity;
}

void CoralReef::StopShake(SphericalCamera* camera) {
  if (!camera) return;
  camera->shakeElapsed = kShakeFadeOutStart;
  camera->shakeStopRequested = true;
}

void CoralReef::OnCollisionPersisted(const CollisionPersistedEvent& event) {
  if (!owner || event.A != owner || !event.B) return;
  BoatStats* stats = event.B->GetComponent<BoatStats>();
  if (!stats) return;
  m_shipsOn.insert(event.B);
  // The flag is raised at the end of this method, so it is still false only on the first frame of
  // a stay; raising it earlier would skip this shake.
  if (!stats->m_onReef) StartShake(ContactCamera(event.A, event.B));
  if (stats->m_reefTimer > stats->m_reefInterval) {
    StartShake(ContactCamera(event.A, event.B));
    stats->m_reefTimer = 0.0f;
    if (BoatMovement* movement = event.B->GetComponent<BoatMovement>()) {
      // With the default values, gear 2 costs 10 * 2 + 10 = 30, and gear 0 still costs the base
      // 10.
      stats->TakeDamage(m_damagePerGear * static_cast<float>(movement->m_gear) + m_baseDamage);
      movement->m_speedFactor = m_slowFactor;
    } else {
      stats->TakeDamage(m_damagePerGear + m_baseDamage);
    }
  }
  stats->m_onReef = true;
}

void CoralReef::OnCollisionEnded(const CollisionEndedEvent& event) {
  if (!owner || event.A != owner || !event.B) return;
  // Erased before the returns below, since a stale entry would make other reefs believe the ship
  // is still held here.
  m_shipsOn.erase(event.B);
  BoatMovement* movement = event.B->GetComponent<BoatMovement>();
  if (!movement || OnAnotherReef(*this, event.B)) return;
  if (BoatStats* stats = event.B->GetComponent<BoatStats>()) stats->m_onReef = false;
  movement->m_speedFactor = 1.0f;
  StopShake(ContactCamera(event.A, event.B));
}

void CoralReef::Edit() { ImGui::TextWrapped("%s", "Ships resting on the reef's volume take 10 damage plus 10 per gear every 3 seconds and sail at 60 percent speed."); }
