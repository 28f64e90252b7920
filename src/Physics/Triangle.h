#pragma once

#include <glm/vec3.hpp>

#include "Physics/Shape.h"

// The triangle a, b, c (debug drawing and aiming previews).
class Triangle : public Shape {
 public:
  // A triangle collapsed onto the origin.
  Triangle();
  // The triangle through the three corners, in that order.
  Triangle(const glm::vec3& first, const glm::vec3& second, const glm::vec3& third);

  // The corners in winding order.
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
  glm::vec3 c{0.0f};
};
