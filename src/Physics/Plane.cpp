/*
 * Constructs planes and brings the given equation to unit-normal form.
 */
#include "Physics/Plane.h"

#include <glm/geometric.hpp>

Plane::Plane() : Shape(ShapeKind::Plane) {}

Plane::Plane(const glm::vec3& planeNormal, float planeDistance)
    : Shape(ShapeKind::Plane), distance(planeDistance), normal(planeNormal) {
  const float length = glm::length(planeNormal);
  if (length > 0.0f) {
    // Normal (0, 2, 0) with distance 6 becomes (0, 1, 0) with distance 3, the same set of points.
    normal = planeNormal / length;
    distance = planeDistance / length;
  }
}
