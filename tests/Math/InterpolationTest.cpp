/*
 * Checks the interpolation helpers: Lerp for floats, LerpVec3 for vectors, the quadratic easings
 * and BezierPoint. The three that take a time share one contract: it must lie within 0 and the
 * duration, anything else ends the process, and a duration of zero gives the end value. An easing,
 * where one is passed, reshapes the fraction time / duration before the values are mixed.
 */
#include "Math/Interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Halfway from 0 to 10 the fraction is 0.5. EaseInQuad turns it into 0.25 and gives 2.5,
// EaseOutQuad into 0.75 and gives 7.5. An empty easing leaves the fraction as it is.
TEST(Interpolation, Lerp) {
  struct Case {
    const char* name;
    float a, b, t, duration;
    Easing easing;
    float expected;
  };
  const Case cases[] = {
      {"half way", 0, 10, 5, 10, {}, 5},
      {"half way eased in", 0, 10, 5, 10, EaseInQuad, 2.5f},
      {"half way eased out", 0, 10, 5, 10, EaseOutQuad, 7.5f},
      {"start", 3, 10, 0, 10, {}, 3},
      {"end", 3, 10, 10, 10, {}, 10},
      {"just short of the end snaps to it", 0, 10, 9.999995f, 10, {}, 10},
      {"zero duration is the end", 0, 10, 0, 0, {}, 10},
      {"descending", 10, 0, 2.5f, 10, {}, 7.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t, c.duration, c.easing), c.expected);
  }
  // EXPECT_FLOAT_EQ tolerates a few rounding steps, so the snap to the end is checked once more
  // with an exact comparison. This call also leaves the easing out.
  EXPECT_EQ(Lerp(0, 10, 9.999995f, 10), 10.0f);
}

TEST(Interpolation, LerpVec3) {
  const glm::vec3 from(0, 10, -4), to(10, 0, 4);
  EXPECT_EQ(LerpVec3(from, to, 5, 10), glm::vec3(5, 5, 0));
  // The eased fraction is 0.25 on each axis: 10 / 4 = 2.5, 10 - 2.5 = 7.5 and -4 + 8 / 4 = -2.
  EXPECT_EQ(LerpVec3(from, to, 5, 10, EaseInQuad), glm::vec3(2.5f, 7.5f, -2));
  EXPECT_EQ(LerpVec3(from, to, 10, 10), to);
  EXPECT_EQ(LerpVec3(from, to, 0, 0), to);
  // The easing must run once per call, not once per axis.
  int calls = 0;
  LerpVec3(from, to, 1, 10, [&](float x) { ++calls; return x; });
  EXPECT_EQ(calls, 1);
}

// The values are x² for in and 1 - (1 - x)² for out. In-out is 2x² up to the middle and its mirror
// image after it: 0.25 gives 0.125, 0.75 gives 0.875.
TEST(Interpolation, Easings) {
  struct Case {
    float x, in, out, inOut;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f, 0.0f},         {0.25f, 0.0625f, 0.4375f, 0.125f}, {0.5f, 0.25f, 0.75f, 0.5f},
      {0.75f, 0.5625f, 0.9375f, 0.875f}, {1.0f, 1.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_FLOAT_EQ(EaseInQuad(c.x), c.in);
    EXPECT_FLOAT_EQ(EaseOutQuad(c.x), c.out);
    EXPECT_FLOAT_EQ(EaseInOutQuad(c.x), c.inOut);
  }
}

// In the middle of the arch the weights are 1/4, 1/2 and 1/4, so x = 1/2 + 2/4 = 1 and y = 2/2 =
// 1. Two points make a straight line, a single point is returned at any valid time, and an empty
// list gives the origin.
TEST(Interpolation, BezierPoint) {
  const std::vector<glm::vec3> arch = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
  struct Case {
    const char* name;
    std::vector<glm::vec3> points;
    float t, duration;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {"middle of an arch", arch, 5, 10, {1, 1, 0}},
      {"start of an arch", arch, 0, 10, {0, 0, 0}},
      {"end of an arch", arch, 10, 10, {2, 0, 0}},
      {"quarter of a straight line", {{0, 0, 0}, {4, 8, -4}}, 2.5f, 10, {1, 2, -1}},
      {"single point at the start", {{3, -1, 7}}, 0, 10, {3, -1, 7}},
      {"single point in the middle", {{3, -1, 7}}, 4, 10, {3, -1, 7}},
      {"single point at the end", {{3, -1, 7}}, 10, 10, {3, -1, 7}},
      {"no points", {}, 5, 10, {0, 0, 0}},
      {"zero duration gives the last point", arch, 0, 0, {2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec3 point = BezierPoint(c.points, c.t, c.duration);
    EXPECT_FLOAT_EQ(point.x, c.expected.x);
    EXPECT_FLOAT_EQ(point.y, c.expected.y);
    EXPECT_FLOAT_EQ(point.z, c.expected.z);
  }
}

// With equal points the result is the sum of the weights itself. At 80 points the middle binomial
// coefficients no longer fit in 64 bits, so an integer overflow would show here.
TEST(Interpolation, BezierWeightsOfManyPointsSumToOne) {
  // Fourteen points all on (1, 1, 1): the weights C(13, k) u^k (1-u)^(13-k) must add up to one.
  for (size_t count : {14u, 40u, 80u}) {
    SCOPED_TRACE(count);
    const std::vector<glm::vec3> points(count, glm::vec3(1.0f));
    for (float t : {0.0f, 1.7f, 5.0f, 9.3f, 10.0f}) {
      const glm::vec3 point = BezierPoint(points, t, 10);
      EXPECT_NEAR(point.x, 1.0f, 1e-5f);
      EXPECT_NEAR(point.z, 1.0f, 1e-5f);
    }
  }
}

// The NaN cases matter because NaN compares false with everything: a check for "below 0 or above
// the duration" would let it through. The last case shows that the time is checked even when there
// are no points.
TEST(InterpolationDeathTest, TimeOutsideTheDurationIsFatal) {
  const std::vector<glm::vec3> points = {{0, 0, 0}, {1, 0, 0}};
  EXPECT_DEATH(Lerp(0, 10, -0.001f, 10), "Lerp: time .* outside \\[0, 10");
  EXPECT_DEATH(Lerp(0, 10, 10.5f, 10), "Lerp: time");
  EXPECT_DEATH(Lerp(0, 10, std::nanf(""), 10), "Lerp: time");
  EXPECT_DEATH(LerpVec3({}, {}, 10.5f, 10), "LerpVec3: time");
  EXPECT_DEATH(LerpVec3({}, {}, std::nanf(""), 10), "LerpVec3: time");
  EXPECT_DEATH(BezierPoint(points, -1, 10), "BezierPoint: time");
  EXPECT_DEATH(BezierPoint(points, std::nanf(""), 10), "BezierPoint: time");
  EXPECT_DEATH(BezierPoint({}, 11, 10), "BezierPoint: time");
}
