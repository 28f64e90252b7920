/*
 * Keeps a box as two corners in the owner frame and derives centre, size and volume from them on
 * demand, so no second copy can go stale. The world-space getters add GetOwnerPosition at the time
 * of the call, and so follow the owner without the corners changing.
 */
#include "Physics/AABB.h"

#include <cfloat>

#include <glm/common.hpp>

AABB::AABB() : VolumeShape(ShapeKind::AABB) {}

AABB::AABB(const glm::vec3& boxMin, const glm::vec3& boxMax) : VolumeShape(ShapeKind::AABB), min(boxMin), max(boxMax) {}

// The corners start inverted, so the first point replaces both. The w of 1 lets the translation in
// m apply too.
AABB::AABB(const std::vector<glm::vec3>& points, const glm::mat4& m)
    : VolumeShape(ShapeKind::AABB), min(FLT_MAX), max(-FLT_MAX) {
  for (const glm::vec3& p : points) {
    const glm::vec3 moved(m * glm::vec4(p, 1.0f));
    min = glm::min(min, moved);
    max = glm::max(max, moved);
  }
}

void AABB::Translate(const glm::vec3& d) {
  min += d;
  max += d;
}

glm::vec3 AABB::GetWorldCenter() const { return GetCenter() + GetOwnerPosition(); }

glm::vec3 AABB::GetCenter() const { return (min + max) * 0.5f; }

// Along one axis, corners 1 and 3 scaled by 2 become 2 and 6, and the centre moves from 2 to 4.
void AABB::Scale(const glm::vec3& v) {
  min *= v;
  max *= v;
}

glm::vec3 AABB::GetHalfExtents() const { return (max - min) * 0.5f; }

void AABB::SetCenter(const glm::vec3& c) {
  // Taken first, since it is computed from the corners overwritten below.
  const glm::vec3 h = GetHalfExtents();
  min = c - h;
  max = c + h;
}

void AABB::SetHalfExtents(const glm::vec3& h) {
  const glm::vec3 worldCenter = GetWorldCenter();
  min = worldCenter - h;
  max = worldCenter + h;
}

float AABB::GetVolume() const {
  const glm::vec3 h = GetHalfExtents();
  // Half extents 1, 2 and 3 give 2 * 4 * 6 = 48.
  return (2.0f * h.x) * (2.0f * h.y) * (2.0f * h.z);
}

std::array<glm::vec3, 8> AABB::GetCorners() const {
  const glm::vec3 size = GetHalfExtents() * 2.0f;
  const glm::vec3 base = min + GetOwnerPosition();
  return {base,
          base + glm::vec3(size.x, 0.0f, 0.0f),
          base + glm::vec3(0.0f, size.y, 0.0f),
          base + glm::vec3(size.x, size.y, 0.0f),
          base + glm::vec3(0.0f, 0.0f, size.z),
          base + glm::vec3(size.x, 0.0f, size.z),
          base + glm::vec3(0.0f, size.y, size.z),
          max + GetOwnerPosition()};
}

glm::vec3 AABB::GetWorldMin() const { return min + GetOwnerPosition(); }

glm::vec3 AABB::GetWorldMax() const { return max + GetOwnerPosition(); }
