/*
 * Building a plane divides both the normal and the distance by the normal's length; a zero normal
 * leaves both unchanged.
 */
#include "Physics/Plane.h"

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

TEST(Plane, BuilderStoresAUnitNormalForTheSamePlane) {
  const Plane plane(glm::vec3(0.0f, 2.0f, 0.0f), 4.0f);
  ExpectNear(plane.normal, glm::vec3(0.0f, 1.0f, 0.0f));
  EXPECT_FLOAT_EQ(plane.distance, 2.0f);

  const Plane flat(glm::vec3(0.0f), 3.0f);
  ExpectNear(flat.normal, glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(flat.distance, 3.0f);
}
