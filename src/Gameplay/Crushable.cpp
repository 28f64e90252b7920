/*
 * Reacts to the start of a contact, not to its duration, so a ship resting against the obstacle is
 * hurt once per contact. An object without BoatMovement is ignored, even if it has BoatStats.
 */
#include "Gameplay/Crushable.h"

#include <imgui.h>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/BoatStats.h"

void Crushable::OnCollisionStarted(const CollisionStartedEvent& event) {
  if (!owner || event.A != owner || !event.B) return;
  BoatMovement* movement = event.B->GetComponent<BoatMovement>();
  if (!movement) return;
  movement->StopOnContact();
  if (BoatStats* stats = event.B->GetComponent<BoatStats>()) stats->TakeDamage(kCrashDamage);
}

void Crushable::Edit() { ImGui::TextWrapped("%s", "Ships ramming this object stop and take 30 damage."); }
