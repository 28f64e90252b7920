#pragma once

#include <glm/vec3.hpp>

#include "Physics/Shape.h"

// The infinite plane of points p with dot(normal, p) = distance.
class Plane : public Shape {
 public:
  // The plane through the origin with normal (0, 1, 0).
  Plane();
  // The plane dot(normal, p) = distance, rescaled so that the stored normal has unit length (a zero normal stays).
  Plane(const glm::vec3& planeNormal, float planeDistance);

  float distance = 0.0f;
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
};
