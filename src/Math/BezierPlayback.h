#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

// The clock of a Bezier curve played on its object in the editor: runs for the interpolation time, then
// wraps (loop) or stops on the last point and switches itself off.
class BezierPlayback {
 public:
  // Seconds one pass along the curve takes; not stored in files.
  float interpolationTime = 10.0f;
  // Seconds into the current pass, within [0, interpolationTime] after every step.
  float currentTime = 0.0f;
  // Holds the clock while the curve keeps showing its point.
  bool paused = false;
  // Plays the curve; cleared when a pass without loop ends.
  bool active = false;
  // Starts a new pass when one ends.
  bool loop = false;

  // Advances the clock by dt unless paused and returns the curve point for the new time; nothing when
  // the curve is not playing (inactive, no points or no positive interpolation time).
  std::optional<glm::vec3> Step(const std::vector<glm::vec3>& points, float dt);
};
