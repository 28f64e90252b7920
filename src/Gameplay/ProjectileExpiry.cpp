/*
 * Ages a projectile and reports when it is due for removal; the removing is left to the caller, as
 * in MortarShot::Update.
 */
#include "Gameplay/ProjectileExpiry.h"

#include "Composition/GameObject.h"
#include "Composition/Transform.h"

bool ProjectileExpiry::Advance(float dt, const GameObject* projectile) {
  m_age += dt;
  if (m_age > kLifetime) return true;
  const Transform* transform = projectile ? projectile->GetComponent<Transform>() : nullptr;
  return transform && transform->position.y < kKillHeight;
}
