#include "Math/RandomEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

std::mt19937& RandomEngine::GetInstance() {
  static std::mt19937 engine = [] {
    std::mt19937 seeded;  // starts from the default seed 5489
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    seeded.seed(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    return seeded;
  }();
  return engine;
}

float RandomFloat(float lo, float hi) {
  // One 32-bit draw scaled in single precision, as the standard float distribution does it.
  const float canonical = static_cast<float>(RandomEngine::GetInstance()()) / 4294967296.0f;
  return (hi - lo) * canonical + lo;
}

glm::vec3 RandomPointInBox(const glm::vec3& min, const glm::vec3& max) {
  glm::vec3 point;
  for (int axis = 0; axis < 3; ++axis) {
    // Drawing slightly past the top and clamping makes the upper face reachable.
    const float drawn = RandomFloat(min[axis], max[axis] + 0.01f);
    point[axis] = std::min(std::max(drawn, min[axis]), max[axis]);
  }
  return point;
}
