/*
 * Pins down how an OBB combines its axis-aligned box with Euler angles in degrees. The rotation
 * matrix acts as Ry * Rz * Rx on a column vector, and corners are turned about the owner's origin,
 * not about the box's own centre. The centre and size operations work on the unturned box.
 */
#include "Physics/OBB.h"

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

TEST(OBB, RotationComposesYThenZThenXInDegrees) {
  struct Case {
    const char* name;
    glm::vec3 rotation, in, out;
  };
  const Case cases[] = {
      {"x 90", {90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"y 90", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {"z 90", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      // Rx is applied first: x 90 takes y to z, then y 90 takes z to x.
      {"x 90 then y 90", {90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
      // Rz before Ry: z 90 takes x to y, y 90 leaves y alone.
      {"z 90 then y 90", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OBB obb(AABB(glm::vec3(-1.0f), glm::vec3(1.0f)), c.rotation);
    // With w at 0 the vector is a direction, so only the turn can affect it.
    ExpectNear(glm::vec3(obb.GetRotationMatrix() * glm::vec4(c.in, 0.0f)), c.out);
  }
}

TEST(OBB, CornersTurnAboutTheOwnerOriginWhileTheWorldCentreDoesNot) {
  const OBB offCentre(AABB(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(3.0f, 2.0f, 2.0f)), glm::vec3(0.0f, 90.0f, 0.0f));
  ExpectNear(offCentre.GetWorldCenter(), glm::vec3(2.0f, 1.0f, 1.0f));
  glm::vec3 sum(0.0f);
  for (const glm::vec3& corner : offCentre.GetCorners()) sum += corner;
  // The box centre (2, 1, 1) turned a quarter about y is (1, 1, -2), which is the mean of the
  // turned corners.
  ExpectNear(sum / 8.0f, glm::vec3(1.0f, 1.0f, -2.0f));

  const Placed<OBB> owned(OBB(AABB(glm::vec3(-1.0f), glm::vec3(1.0f)), glm::vec3(0.0f, 0.0f, 90.0f)),
                          glm::vec3(100.0f, 0.0f, 0.0f));
  ExpectNear(owned.GetWorldCenter(), glm::vec3(100.0f, 0.0f, 0.0f));
  // Corner 1 is (+1, -1, -1) before the turn; z 90 takes it to (1, 1, -1).
  ExpectNear(owned.GetCorners()[1], glm::vec3(101.0f, 1.0f, -1.0f));
}

TEST(OBB, VolumeOperationsForwardToTheBox) {
  OBB obb(AABB(glm::vec3(-1.0f), glm::vec3(1.0f)), glm::vec3(0.0f, 45.0f, 0.0f));
  // Scale multiplies the half extents here, whereas ConvexPolygon's Scale adds to its scale. The
  // box becomes 4 by 2 by 2, hence the volume of 16.
  obb.Scale(glm::vec3(2.0f, 1.0f, 1.0f));
  ExpectNear(obb.GetHalfExtents(), glm::vec3(2.0f, 1.0f, 1.0f));
  EXPECT_FLOAT_EQ(obb.GetVolume(), 16.0f);
  obb.SetCenter(glm::vec3(0.0f, 3.0f, 0.0f));
  ExpectNear(obb.box.min, glm::vec3(-2.0f, 2.0f, -1.0f));
  obb.Translate(glm::vec3(1.0f, 0.0f, 0.0f));
  ExpectNear(obb.GetCenter(), glm::vec3(1.0f, 3.0f, 0.0f));
  obb.SetHalfExtents(glm::vec3(1.0f));
  ExpectNear(obb.box.max, glm::vec3(2.0f, 4.0f, 1.0f));
}
