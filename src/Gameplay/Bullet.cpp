/*
 * Ends a ball's flight by expiry or by contact, both through Destroy. A contact is sorted in
 * order: sea, shooter, ship to damage, things flown through, and last whatever makes the ball
 * burst.
 */
#include "Gameplay/Bullet.h"

#include <string>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/CollisionListener.h"
#include "Composition/GameObject.h"
#include "Core/FrameTimer.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Explotion.h"
#include "Gameplay/Projectiles.h"

namespace {
// Objects a ball flies through: the hazards that push or slow ships, the turret's zone, the flame range and
// the firework blasts (their volumes stay in play while they are idle).
const char* const kPassedComponents[] = {"Pusher", "CoralReef", "Guardian", "Flamethrower", "FireworkExplosion"};
const char* const kSplashArchetype = "data/archetypes/BulletWaterParticle.json";
const char* const kImpactArchetype = "data/archetypes/BulletBoatImpactParticle.json";
const glm::vec3 kSplashLift{0.0f, 5.0f, 0.0f};
}  // namespace

void Bullet::Update() {
  if (m_expiry.Advance(FrameTimer::GetInstance().dt(), owner)) Destroy();
}

// An idle Explotion is flown through, while an active one stops the ball.
bool Bullet::PassesThrough(const GameObject& other) {
  for (const char* typeName : kPassedComponents)
    if (other.HasComponentNamed(typeName)) return true;
  const Explotion* blast = other.GetComponent<Explotion>();
  return blast && !blast->IsActive();
}

void Bullet::OnCollisionStarted(const CollisionStartedEvent& event) {
  if (!owner || event.A != owner) return;
  const glm::vec3 position = PositionOf(*owner);
  // A contact without a second object is the sea.
  if (!event.B) {
    SpawnBurst(kSplashArchetype, position + kSplashLift, *owner);
    Destroy();
    return;
  }
  GameObject& other = *event.B;
  // The test looks for the other's name inside the ball's: "CannonBallPlayer03" contains
  // "Player0", so that ship takes no damage and the ball flies on.
  const bool shooter = owner->name.find(other.name) != std::string::npos;
  if (!shooter)
    if (BoatStats* stats = other.GetComponent<BoatStats>()) stats->TakeDamage(m_damage);
  // Damage has been dealt by now, so being passed through does not spare an object that has
  // BoatStats.
  if (shooter || PassesThrough(other) || other.GetComponent<Bullet>()) return;
  SpawnBurst(kImpactArchetype, position, *owner);
  Destroy();
}

void Bullet::Destroy() {
  // The result of removing the listener is the once-only guard, so a contact and an expiry in the
  // same frame destroy the owner once.
  if (!owner || !CollisionListener::RemoveFrom(*owner)) return;
  owner->Destroy();
}
