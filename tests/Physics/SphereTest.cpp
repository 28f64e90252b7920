/*
 * Checks the sphere's arithmetic: growing by a vector, placing its centre relative to an owner,
 * and fitting itself to a point list.
 */
#include "Physics/Sphere.h"

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "support/LogCapture.h"

TEST(Sphere, ScaleAddsTheXComponentToTheRadius) {
  Sphere sphere(glm::vec3(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(sphere.GetVolume(), 4.1887903f);
  // The radius grows by x and is not multiplied by it: 1 + 0.5 = 1.5. The two 7s must have no
  // effect.
  sphere.Scale(glm::vec3(0.5f, 7.0f, 7.0f));
  EXPECT_FLOAT_EQ(sphere.radius, 1.5f);
  ExpectNear(sphere.GetHalfExtents(), glm::vec3(1.5f));
  sphere.SetHalfExtents(glm::vec3(3.0f, 9.0f, 9.0f));
  EXPECT_FLOAT_EQ(sphere.radius, 3.0f);
}

TEST(Sphere, WorldCentreAddsTheOwnerPosition) {
  Placed<Sphere> sphere(Sphere(glm::vec3(1.0f, 0.0f, 0.0f), 1.0f), glm::vec3(0.0f, 5.0f, 0.0f));
  ExpectNear(sphere.GetWorldCenter(), glm::vec3(1.0f, 5.0f, 0.0f));
  // Moves the local centre, 1 + 1 = 2 in x; the owner's height of 5 stays out of GetCenter.
  sphere.Translate(glm::vec3(1.0f, 0.0f, 0.0f));
  ExpectNear(sphere.GetCenter(), glm::vec3(2.0f, 0.0f, 0.0f));
}

TEST(Sphere, FitsMeanCentreAndLargestDistance) {
  const Sphere pair({glm::vec3(0.0f), glm::vec3(2.0f, 0.0f, 0.0f)}, glm::mat4(1.0f));
  ExpectNear(pair.center, glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(pair.radius, 1.0f);

  // The mean, not the middle: three points on one side pull the centre towards them.
  const Sphere uneven({glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(4.0f, 0.0f, 0.0f)},
                      glm::mat4(1.0f));
  // The mean is (0 + 0 + 0 + 4) / 4 = 1, and the farthest point, at 4, gives radius 3.
  ExpectNear(uneven.center, glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(uneven.radius, 3.0f);
}

TEST(Sphere, FitToNoPointsReportsAndGivesAnEmptySphere) {
  LogCapture log;
  const Sphere empty({}, glm::mat4(1.0f));
  EXPECT_FLOAT_EQ(empty.radius, 0.0f);
  ExpectNear(empty.center, glm::vec3(0.0f));
  EXPECT_TRUE(log.Contains("empty point list", LogLevel::Warn));
}
