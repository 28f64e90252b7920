#pragma once

#include <glm/vec3.hpp>

#include "Physics/Shape.h"

// The line segment from a to b (debug drawing and aiming previews).
class Segment : public Shape {
 public:
  // A segment of zero length at the origin.
  Segment();
  // The segment from start to end.
  Segment(const glm::vec3& start, const glm::vec3& end);

  // Start and end points.
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
};
