/*
 * Checks the box arithmetic: centres, corners, resizing, moving and fitting to points. Placed puts
 * a box at an owner position without a game object, so local results can be told from world ones,
 * which add that position. Expected values are worked by hand and compared with ExpectNear where
 * rounding may enter.
 */
#include "Physics/AABB.h"

#include <cfloat>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

TEST(AABB, CentresExtentsAndVolumeFollowTheOwner) {
  const Placed<AABB> box(AABB(glm::vec3(-1.0f, 0.0f, -1.0f), glm::vec3(1.0f, 2.0f, 1.0f)), glm::vec3(10.0f, 0.0f, 0.0f));
  ExpectNear(box.GetCenter(), glm::vec3(0.0f, 1.0f, 0.0f));
  ExpectNear(box.GetWorldCenter(), glm::vec3(10.0f, 1.0f, 0.0f));
  ExpectNear(box.GetHalfExtents(), glm::vec3(1.0f));
  EXPECT_FLOAT_EQ(box.GetVolume(), 8.0f);
  ExpectNear(box.GetWorldMin(), glm::vec3(9.0f, 0.0f, -1.0f));
  ExpectNear(box.GetWorldMax(), glm::vec3(11.0f, 2.0f, 1.0f));
}

TEST(AABB, SetHalfExtentsBuildsAroundTheWorldCentre) {
  struct Case {
    const char* name;
    glm::vec3 ownerPosition;
    glm::vec3 min, max;
  };
  const Case cases[] = {
      {"owner at (10, 0, 0)", {10.0f, 0.0f, 0.0f}, {8.0f, -1.0f, -2.0f}, {12.0f, 3.0f, 2.0f}},
      {"no owner", {0.0f, 0.0f, 0.0f}, {-2.0f, -1.0f, -2.0f}, {2.0f, 3.0f, 2.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Placed<AABB> box(AABB(glm::vec3(-1.0f, 0.0f, -1.0f), glm::vec3(1.0f, 2.0f, 1.0f)), c.ownerPosition);
    // The local centre (0, 1, 0) plus the owner's (10, 0, 0) gives (10, 1, 0), and two units
    // either way give (8, -1, -2) and (12, 3, 2). The stored min and max therefore take world
    // values.
    box.SetHalfExtents(glm::vec3(2.0f));
    ExpectNear(box.min, c.min);
    ExpectNear(box.max, c.max);
  }
}

TEST(AABB, ScaleMultipliesAboutTheOwnerOriginAndSetCenterKeepsTheSize) {
  AABB box(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(3.0f, 1.0f, 1.0f));
  // Both bounds are multiplied, so x from 1 to 3 becomes 2 to 6: the box doubles in width and its
  // centre also moves from 2 to 4.
  box.Scale(glm::vec3(2.0f, 1.0f, 1.0f));
  ExpectNear(box.min, glm::vec3(2.0f, 0.0f, 0.0f));
  ExpectNear(box.max, glm::vec3(6.0f, 1.0f, 1.0f));
  // The half extents (2, 0.5, 0.5) are kept and laid around the new centre.
  box.SetCenter(glm::vec3(0.0f));
  ExpectNear(box.min, glm::vec3(-2.0f, -0.5f, -0.5f));
  ExpectNear(box.max, glm::vec3(2.0f, 0.5f, 0.5f));
  box.Translate(glm::vec3(1.0f, 2.0f, 3.0f));
  ExpectNear(box.GetCenter(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(AABB, CornersComeInTheFixedOrderPlusTheOwnerPosition) {
  const Placed<AABB> box(AABB(glm::vec3(0.0f), glm::vec3(1.0f, 2.0f, 3.0f)), glm::vec3(0.0f, 0.0f, 10.0f));
  const glm::vec3 expected[8] = {{0, 0, 10}, {1, 0, 10}, {0, 2, 10}, {1, 2, 10},
                                 {0, 0, 13}, {1, 0, 13}, {0, 2, 13}, {1, 2, 13}};
  // x changes fastest, then y, then z, so bit 0 of the index picks x, bit 1 y and bit 2 z. Corner
  // 5 is max x, min y, max z: (1, 0, 13).
  const auto corners = box.GetCorners();
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(corners[i], expected[i]);
  }
}

TEST(AABB, FitsThePointsMovedByTheMatrix) {
  const AABB single({glm::vec3(1.0f, 2.0f, 3.0f)}, glm::mat4(1.0f));
  ExpectNear(single.min, glm::vec3(1.0f, 2.0f, 3.0f));
  ExpectNear(single.max, glm::vec3(1.0f, 2.0f, 3.0f));

  // A quarter turn about y takes (2, 0, 0) to (0, 0, -2) and leaves (0, 1, 0) where it is.
  const AABB turned({glm::vec3(2.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f)}, OBB::RotationFromEuler({0, 90, 0}));
  ExpectNear(turned.min, glm::vec3(0.0f, 0.0f, -2.0f));
  ExpectNear(turned.max, glm::vec3(0.0f, 1.0f, 0.0f));

  // Without points the box stays inside out, with min above max on every axis, so callers can
  // recognise it as empty.
  const AABB empty({}, glm::mat4(1.0f));
  EXPECT_EQ(empty.min, glm::vec3(FLT_MAX));
  EXPECT_EQ(empty.max, glm::vec3(-FLT_MAX));
}
