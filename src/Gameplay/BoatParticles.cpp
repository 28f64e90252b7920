/*
 * Turns the wake emitter's vectors in place by each change of yaw, so they carry the current
 * heading themselves and m_lastYaw must change together with them.
 */
#include "Gameplay/BoatParticles.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Graphics/ParticleSystem.h"

void BoatParticles::Initialize() {
  GameObject* followed = owner && owner->parent ? owner->parent : owner;
  m_transform = followed ? followed->GetComponent<Transform>() : nullptr;
  m_particles = owner ? owner->GetComponent<ParticleSystem>() : nullptr;
  m_lastYaw = 0.0f;
}

void BoatParticles::Update() {
  if (!m_transform || !m_particles) return;
  const float yaw = m_transform->rotation.y;
  if (std::fabs(yaw - m_lastYaw) < 0.00001f) return;
  const glm::mat3 turn(glm::rotate(glm::mat4(1.0f), glm::radians(yaw - m_lastYaw), glm::vec3(0.0f, 1.0f, 0.0f)));
  ParticleSystem& wake = *m_particles;
  wake.PositionOffset = turn * wake.PositionOffset;
  wake.Velocity = turn * wake.Velocity;
  // Both corners are turned before either is written. A 90 degree turn takes (1, 0, 2) to (2, 0,
  // -1), so low and high can swap on an axis and are sorted again.
  const glm::vec3 high = turn * wake.SpawnerOffsetH;
  const glm::vec3 low = turn * wake.SpawnerOffsetL;
  wake.SpawnerOffsetL = glm::min(low, high);
  wake.SpawnerOffsetH = glm::max(low, high);
  m_lastYaw = yaw;
}
