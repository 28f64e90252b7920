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

  // dot(normal, p) of every point p of the plane.
  float distance = 0.0f;
  // Normal; the side it points to is the front.
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
};
