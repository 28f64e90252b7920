/*
 * Blends numbers, vectors and Bezier control points by a time within a duration. Each blend first
 * checks the time, then turns it into a fraction u from 0 to 1; the two Lerp functions pass u
 * through the optional easing, while the curve uses it directly.
 */
#include "Math/Interpolation.h"

#include <cmath>
#include <string>

#include "Core/Log.h"
#include "Math/MathUtilities.h"

namespace {
// Callers clamp or wrap their clocks, so a time outside the range is a bug in the caller.
void CheckTime(const char* function, float t, float duration) {
  // Written as a negated range test so that NaN, which fails both comparisons, is caught too.
  if (!(t >= 0.0f && t <= duration)) {
    Log::Fatal(std::string(function) + ": time " + std::to_string(t) + " is outside [0, " +
               std::to_string(duration) + "]");
  }
}

// Calling an empty std::function would throw, so it is tested first.
float Eased(const Easing& easing, float u) { return easing ? easing(u) : u; }
}  // namespace

float Lerp(float a, float b, float t, float duration, Easing easing) {
  CheckTime("Lerp", t, duration);
  // The snap also avoids 0 / 0 for a zero duration.
  const float u = std::fabs(duration - t) < 1e-5f ? 1.0f : t / duration;
  return a + (b - a) * Eased(easing, u);
}

glm::vec3 LerpVec3(const glm::vec3& a, const glm::vec3& b, float t, float duration, Easing easing) {
  CheckTime("LerpVec3", t, duration);
  const float u = duration == 0.0f ? 1.0f : t / duration;
  const float f = Eased(easing, u);
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

float EaseInQuad(float x) { return x * x; }

float EaseOutQuad(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }

float EaseInOutQuad(float x) {
  if (x < 0.5f) return 2.0f * x * x;
  // For x = 0.75, y is 0.5 and the result 0.875; at x = 0.5 both halves give 0.5.
  const float y = 2.0f - 2.0f * x;
  return 1.0f - y * y * 0.5f;
}

glm::vec3 BezierPoint(const std::vector<glm::vec3>& points, float t, float duration) {
  CheckTime("BezierPoint", t, duration);
  glm::vec3 result(0.0f);
  // Must come before size() - 1, which would wrap around for an empty list.
  if (points.empty()) return result;
  const float u = duration == 0.0f ? 1.0f : t / duration;
  const float oneMinusU = 1.0f - u;
  const unsigned n = static_cast<unsigned>(points.size() - 1);
  // The weights sum to 1: four points at u = 0.5 get 1/8, 3/8, 3/8 and 1/8.
  for (unsigned i = 0; i <= n; ++i) {
    // std::pow(0, 0) is 1, as the Bernstein form needs at both ends.
    const double weight = BinomialCoefficient(n, i) * std::pow(static_cast<double>(oneMinusU), n - i) *
                          std::pow(static_cast<double>(u), i);
    result += static_cast<float>(weight) * points[i];
  }
  return result;
}
