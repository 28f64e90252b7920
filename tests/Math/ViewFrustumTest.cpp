/*
 * Checks the sphere test that decides whether something may be visible. A ViewFrustum is built
 * from a projection times view matrix, and MayShowSphere then takes centres in world space. One
 * test uses a real camera, the other the identity matrix, where the bounds are easy to read off.
 */
#include "Math/ViewFrustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {
// A camera at (0, 0, 10) looking down -z, 90 degrees high, square, near 1 and far 100: at a distance d in front
// of it the view is 2d wide and high.
glm::mat4 CameraClip() {
  const glm::mat4 projection = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
  // The view applies first, then the projection; the other order would not describe this camera.
  return projection * view;
}
}  // namespace

// The near plane lies at z = 9, the far one at z = -90, and at z = 0 the sides are 10 from the
// middle. Distances are perpendicular to the slanted sides: the sphere at y = -16 is 6 below the
// edge but only 6 / √2 = 4.24 from the plane, so a radius of 5 reaches in.
TEST(ViewFrustumTest, SpheresInsideCrossingOrOutsideEachPlane) {
  struct Case {
    const char* name;
    glm::vec3 centre;
    float radius;
    bool mayShow;
  } cases[] = {
      {"in front, inside", {0, 0, 0}, 1, true},
      {"behind the camera", {0, 0, 20}, 5, false},
      {"behind, reaching past the near plane", {0, 0, 12}, 3.5f, true},
      {"beyond the far plane", {0, 0, -95}, 3, false},
      {"crossing the far plane", {0, 0, -95}, 6, true},
      {"left of the view", {-25, 0, 0}, 5, false},
      {"crossing the left side", {-12, 0, 0}, 5, true},
      {"right of the view", {25, 0, 0}, 5, false},
      {"above the view", {0, 25, 0}, 5, false},
      {"below the view", {0, -25, 0}, 5, false},
      {"grazing the bottom side", {0, -16, 0}, 5, true},
      {"a point just inside the corner", {9.5f, 9.5f, 0}, 0, true},
      {"a point just outside the corner", {10.5f, 10.5f, 0}, 0, false},
  };
  const ViewFrustum frustum(CameraClip());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(frustum.MayShowSphere(c.centre, c.radius), c.mayShow);
  }
}

TEST(ViewFrustumTest, IdentityMatrixKeepsTheClipCube) {
  const ViewFrustum frustum(glm::mat4(1.0f));
  EXPECT_TRUE(frustum.MayShowSphere({0.9f, -0.9f, 0.9f}, 0.0f));
  EXPECT_FALSE(frustum.MayShowSphere({1.5f, 0, 0}, 0.4f));
  EXPECT_TRUE(frustum.MayShowSphere({1.5f, 0, 0}, 0.6f));
}
