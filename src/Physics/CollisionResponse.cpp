/*
 * Turns a contact into changes on rigid bodies: a shift of the target position, a change of
 * velocity, or a lift force and a water flag. CorrectPositions and ApplyCollisionImpulse both
 * weigh their effect with ShareByInverseMass, then go through MoveTarget and ChangeVelocity. The
 * overloads taking a GameObject find its RigidBody and pass the work on.
 */
#include "Physics/CollisionResponse.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "Composition/GameObject.h"
#include "Physics/BoundingVolume.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
constexpr float kWaterDensity = 997.0f;
constexpr float kThirdOfPi = 1.0471976f;

bool HasNaN(const glm::vec3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }
bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Inverse masses of 0 or less (or NaN) mean immovable.
float Movability(float inverseMass) { return inverseMass > 0.0f ? inverseMass : 0.0f; }

// One bad component drops the whole move, since a NaN added to the target would stay in it.
void MoveTarget(RigidBody& body, const glm::vec3& delta) {
  if (IsFinite(delta)) body.m_targetPosition += delta;
}

void ChangeVelocity(RigidBody& body, const glm::vec3& delta) {
  if (IsFinite(delta)) body.ApplyVelocityChange(delta);
}
}  // namespace

MassShares ShareByInverseMass(float ia, float ib, bool bIsStatic) {
  if (bIsStatic) return {1.0f, 0.0f, true};
  const float movableA = Movability(ia);
  const float movableB = Movability(ib);
  const float sum = movableA + movableB;
  // Dividing infinity by an infinite sum would give NaN, so such a pair counts as immovable.
  if (!(sum > 0.0f) || !std::isfinite(sum)) return {};
  return {movableA / sum, movableB / sum, true};
}

void CorrectPositions(RigidBody& a, RigidBody& b, const glm::vec3& normalA, const glm::vec3& normalB, float depth,
                      bool bIsStatic) {
  if (HasNaN(normalA) || HasNaN(normalB)) return;
  const MassShares shares = ShareByInverseMass(a.m_invMass, b.m_invMass, bIsStatic);
  if (!shares.movable) return;
  // The shares add up to 1, so a depth of 0.2 between equal masses moves each by 0.1.
  MoveTarget(a, normalA * depth * shares.a);
  if (!bIsStatic) MoveTarget(b, normalB * depth * shares.b);
}

void ApplyCollisionImpulse(RigidBody& a, RigidBody& b, const glm::vec3& normalA, const glm::vec3& normalB,
                           bool bIsStatic) {
  if (HasNaN(normalA) || HasNaN(normalB)) return;
  const MassShares shares = ShareByInverseMass(a.m_invMass, b.m_invMass, bIsStatic);
  if (!shares.movable) return;
  const glm::vec3 va = a.m_lastVelocity;
  const glm::vec3 vb = b.m_lastVelocity;
  // Positive on approach: a moving at (2, 0, 0) toward a resting b, with normalA (-1, 0, 0), gives
  // 2.
  const float ca = glm::dot(vb - va, normalA);
  const float cb = glm::dot(va - vb, normalB);
  // A NaN would slip through the sign test below, as comparisons with it are false.
  if (!std::isfinite(ca) || !std::isfinite(cb)) return;
  if (ca < 0.0f || cb < 0.0f) return;  // separating already
  // The inverse-mass share enters squared, not once: equal masses bounce softly.
  ChangeVelocity(a, normalA * (ca * (1.0f + a.m_restitution)) * shares.a * shares.a);
  // Closing speed 2, restitution 1 and equal masses give 2 * 2 * 0.5 * 0.5 = 1 along the normal.
  if (!bIsStatic) ChangeVelocity(b, normalB * (cb * (1.0f + b.m_restitution)) * shares.b * shares.b);
}

void ApplyCollisionImpulse(GameObject* a, GameObject* b, const glm::vec3& normalA, const glm::vec3& normalB,
                           bool bIsStatic) {
  RigidBody* bodyA = a ? a->GetComponent<RigidBody>() : nullptr;
  RigidBody* bodyB = b ? b->GetComponent<RigidBody>() : nullptr;
  // Both bodies are needed, even when b is static.
  if (bodyA && bodyB) ApplyCollisionImpulse(*bodyA, *bodyB, normalA, normalB, bIsStatic);
}

float SubmergedVolume(const BoundingVolume& volume, float depth) {
  const float whole = volume.GetVolume();
  const glm::vec3 half = volume.GetHalfExtents();
  switch (volume.volumeKind) {
    case VolumeKind::Sphere: {
      const float r = half.x;
      // At a depth of 2r the cap formula equals the whole sphere; past that it would shrink again.
      if (depth > 2.0f * r) return whole;
      return (3.0f * r - depth) * depth * (depth * kThirdOfPi);
    }
    case VolumeKind::AABB:
    case VolumeKind::OBB:
      if (depth > 2.0f * half.y) return whole;
      return (2.0f * half.x) * (2.0f * half.z) * depth;
    default:
      return 0.0f;
  }
}

void ApplyBuoyancy(const BoundingVolume& volume, RigidBody& body, const glm::vec3& normal, float depth) {
  if (HasNaN(normal)) return;
  if (body.m_firstSubStep) {
    // The lift runs against gravity, not along the normal, which is only checked for NaN.
    const glm::vec3 lift = g_gravity * (-kWaterDensity) * SubmergedVolume(volume, depth);
    if (IsFinite(lift)) body.m_force += lift;
  }
  // Set on later sub-steps too, when no lift is added.
  body.m_inWater = true;
}

void ApplyBuoyancy(const BoundingVolume& volume, GameObject* object, const glm::vec3& normal, float depth) {
  if (RigidBody* body = object ? object->GetComponent<RigidBody>() : nullptr)
    ApplyBuoyancy(volume, *body, normal, depth);
}
