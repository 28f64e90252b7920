/*
 * Checks the shared random engine and the two helpers that draw a float or a point in a box. The
 * draws are not fixed in advance, so the tests take many and check bounds and spread instead of
 * exact values.
 */
#include "Math/RandomEngine.h"

#include <gtest/gtest.h>

TEST(RandomEngine, IsOneSharedEngine) {
  EXPECT_EQ(&RandomEngine::GetInstance(), &RandomEngine::GetInstance());
}

// Both ends of the range are allowed. With 20000 even draws, the chance of missing the lowest or
// highest hundredth is negligible (0.99 to the power of 20000).
TEST(RandomEngine, RandomFloatStaysInItsRange) {
  struct Case {
    float lo, hi;
  };
  const Case cases[] = {{0, 1}, {-5, 5}, {100, 100.5f}, {-3, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lo);
    // Each starts at the opposite end, so that the draws pull them apart.
    float lowest = c.hi, highest = c.lo;
    for (int i = 0; i < 20000; ++i) {
      const float value = RandomFloat(c.lo, c.hi);
      ASSERT_GE(value, c.lo);
      ASSERT_LE(value, c.hi);
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
    // The draws spread over the whole range, not one end of it.
    EXPECT_LT(lowest, c.lo + (c.hi - c.lo) * 0.01f);
    EXPECT_GT(highest, c.hi - (c.hi - c.lo) * 0.01f);
  }
  // A range of zero width gives back its one value.
  EXPECT_EQ(RandomFloat(2.5f, 2.5f), 2.5f);
}

// The upper faces count as reached only on exact equality. A nearly continuous draw would hardly
// ever hit them in 20000 tries, so the maximum must be one of a limited number of positions per
// axis.
TEST(RandomEngine, RandomPointInBoxReachesEveryFaceAndNeverLeaves) {
  const glm::vec3 min(-1, 0, 10), max(1, 0.5f, 10.1f);
  glm::bvec3 reachedMax(false);
  for (int i = 0; i < 20000; ++i) {
    const glm::vec3 point = RandomPointInBox(min, max);
    for (int axis = 0; axis < 3; ++axis) {
      ASSERT_GE(point[axis], min[axis]);
      ASSERT_LE(point[axis], max[axis]);
      reachedMax[axis] = reachedMax[axis] || point[axis] == max[axis];
    }
  }
  EXPECT_TRUE(reachedMax.x && reachedMax.y && reachedMax.z);
}

// Compared exactly: with no extent there must be no rounding, not even for 0.1.
TEST(RandomEngine, RandomPointInBoxOfAPointIsThatPoint) {
  const glm::vec3 point(3.25f, -7.0f, 0.1f);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(RandomPointInBox(point, point), point);
}
