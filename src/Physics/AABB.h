#pragma once

#include <array>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Physics/VolumeShape.h"

// An axis-aligned box volume given by its two corners relative to the owner's position.
class AABB : public VolumeShape {
 public:
  // Both corners at (0, 0, 0).
  AABB();
  // The box between the two owner-frame corners.
  AABB(const glm::vec3& boxMin, const glm::vec3& boxMax);
  // The smallest box holding every point moved by m; an empty list gives min FLT_MAX and max -FLT_MAX.
  AABB(const std::vector<glm::vec3>& points, const glm::mat4& m);

  // Moves both corners by d.
  void Translate(const glm::vec3& d);
  // Centre plus the owner's position.
  glm::vec3 GetWorldCenter() const;
  // (min + max) / 2 in the owner frame.
  glm::vec3 GetCenter() const;
  // Multiplies both corners componentwise by v, about the owner-frame origin (the box moves as it grows).
  void Scale(const glm::vec3& v);
  // (max - min) / 2.
  glm::vec3 GetHalfExtents() const;
  // Keeps the size and puts the owner-frame centre at c.
  void SetCenter(const glm::vec3& c);
  // Rebuilds the box around its world centre (local centre plus owner position) with half extents h;
  // the editor's volume gizmo relies on this, callers wanting the local centre use SetCenter afterwards.
  void SetHalfExtents(const glm::vec3& h);
  // Product of the three edge lengths.
  float GetVolume() const;

  // The eight corners plus the owner's position, in the order min, +x, +y, +xy, +z, +xz, +yz, max.
  std::array<glm::vec3, 8> GetCorners() const;
  // min plus the owner's position.
  glm::vec3 GetWorldMin() const;
  // max plus the owner's position.
  glm::vec3 GetWorldMax() const;

  // Lowest corner relative to the owner's position.
  glm::vec3 min{0.0f};
  // Highest corner relative to the owner's position.
  glm::vec3 max{0.0f};
};
