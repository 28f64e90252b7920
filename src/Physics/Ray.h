#pragma once

#include <glm/vec3.hpp>

// A half-line from origin along direction; distances along it are in units of the direction's length.
struct Ray {
  // Start point in world space.
  glm::vec3 origin{0.0f};
  // Direction; need not be of unit length.
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};
