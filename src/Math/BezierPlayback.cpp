#include "Math/BezierPlayback.h"

#include <cmath>

#include "Math/Interpolation.h"

std::optional<glm::vec3> BezierPlayback::Step(const std::vector<glm::vec3>& points, float dt) {
  if (!active || !(interpolationTime > 0.0f) || points.empty()) return std::nullopt;
  if (!paused) currentTime += dt;
  if (currentTime > interpolationTime) {
    if (loop) {
      // Takes off whole passes; a remainder of 0 means the pass ended exactly, so it stays at the end.
      // The remainder replaces repeated subtraction, which never ends for a tiny interpolation time.
      currentTime = std::fmod(currentTime, interpolationTime);
      if (currentTime == 0.0f) currentTime = interpolationTime;
    } else {
      currentTime = interpolationTime;
      active = false;
    }
  }
  return BezierPoint(points, currentTime, interpolationTime);
}
