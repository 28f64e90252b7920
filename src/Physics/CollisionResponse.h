#pragma once

#include <glm/vec3.hpp>

class BoundingVolume;
class GameObject;
class RigidBody;

// How touching bodies answer: pushed apart, bounced, or lifted by water. Nothing here ever writes a value that
// is not a finite number into a body: such a change is left out.

// The share of a push or bounce each side of a pair takes: by inverse mass, all of it for the first side
// against a static object. Bodies of zero (or negative) inverse mass take none; when neither side can take any,
// movable is false and the pair is neither pushed nor bounced.
struct MassShares {
  float a = 0.0f;
  float b = 0.0f;
  bool movable = false;
};

// The shares of two bodies with inverse masses ia and ib.
MassShares ShareByInverseMass(float ia, float ib, bool bIsStatic);

// Moves the targets of a and b apart along their normals by their shares of depth (b stays when static);
// nothing moves when a normal is NaN or neither body can move.
void CorrectPositions(RigidBody& a, RigidBody& b, const glm::vec3& normalA, const glm::vec3& normalB, float depth,
                      bool bIsStatic);

// The bounce of two SOLID bodies that approach along their normals: each velocity changes by its normal times
// the approach speed, one plus its restitution and the square of its inverse-mass share (b keeps its velocity
// when static). Separating bodies, NaN normals and bodies that cannot move are left alone.
void ApplyCollisionImpulse(RigidBody& a, RigidBody& b, const glm::vec3& normalA, const glm::vec3& normalB,
                           bool bIsStatic);
// The same for two objects, through their RigidBodies; objects without one are left alone.
void ApplyCollisionImpulse(GameObject* a, GameObject* b, const glm::vec3& normalA, const glm::vec3& normalB,
                           bool bIsStatic);

// The part of volume below the water for a penetration of depth: a spherical cap, a slab of a box (all of
// either once the depth passes its height), nothing for a polygon.
float SubmergedVolume(const BoundingVolume& volume, float depth);
// Lifts body by the weight of the water volume displaces (density 997 kg/m^3), added only on the frame's
// first sub-step so it counts once per frame, and switches it to water damping; a NaN normal does neither.
void ApplyBuoyancy(const BoundingVolume& volume, RigidBody& body, const glm::vec3& normal, float depth);
// The same for an object, through its RigidBody; an object without one is left alone.
void ApplyBuoyancy(const BoundingVolume& volume, GameObject* object, const glm::vec3& normal, float depth);
