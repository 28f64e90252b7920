/*
 * Exercises the points that a ConvexPolygon derives from its mesh vertices, scale, rotation and
 * position, and the bounding sphere around them. One table runs five setters on the same starting
 * polygon and then rebuilds it from its getters, so a setter that changes a field but leaves stale
 * points fails. Placed supplies an owner's position and rotation for the world-space tests, where
 * points are turned and moved while the sphere keeps its radius. The last test covers the winding
 * of the box triangles from which the cube polygons here are made.
 */
#include "Physics/ConvexPolygon.h"

#include <cmath>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace {
// Precondition: points is not empty, since the sum is divided by the count. A vertex shared by
// several triangles counts once for each time it is listed.
glm::vec3 MeanOf(const std::vector<glm::vec3>& points) {
  glm::vec3 sum(0.0f);
  for (const glm::vec3& p : points) sum += p;
  return sum / static_cast<float>(points.size());
}

// True when the sphere holds every point (within rounding).
bool Encloses(const Sphere& sphere, const std::vector<glm::vec3>& points) {
  for (const glm::vec3& p : points)
    if (glm::length(p - sphere.center) > sphere.radius + 1e-4f) return false;
  return true;
}
}  // namespace

TEST(ConvexPolygon, BuildsScaledPointsAndTheirSphere) {
  const ConvexPolygon polygon = CubePolygon(glm::vec3(0.0f), glm::vec3(2.0f, 1.0f, 1.0f));
  ASSERT_EQ(polygon.GetPoints().size(), 36u);
  for (const glm::vec3& p : polygon.GetPoints()) EXPECT_FLOAT_EQ(std::fabs(p.x), 2.0f);
  ExpectNear(polygon.GetHalfExtents(), glm::vec3(2.0f, 1.0f, 1.0f));
  EXPECT_FLOAT_EQ(polygon.GetVolume(), 0.0f);
  ExpectNear(polygon.GetCenter(), glm::vec3(0.0f));
  ExpectNear(polygon.GetBoundingSphere().center, MeanOf(polygon.GetPoints()));
  EXPECT_TRUE(Encloses(polygon.GetBoundingSphere(), polygon.GetPoints()));
}

TEST(ConvexPolygon, EverySetterKeepsPointsSphereAndFieldsInAgreement) {
  struct Case {
    const char* name;
    void (*change)(ConvexPolygon&);
    glm::vec3 position, scale;
    glm::vec3 lowest, highest;  // bounds of the points afterwards
  };
  const Case cases[] = {
      {"Translate moves by d", [](ConvexPolygon& p) { p.Translate({1, 0, 0}); }, {2, 0, 0}, {2, 1, 1}, {0, -1, -1},
       {4, 1, 1}},
      {"SetCenter moves to the new position", [](ConvexPolygon& p) { p.SetCenter({5, 0, 0}); }, {5, 0, 0}, {2, 1, 1},
       {3, -1, -1}, {7, 1, 1}},
      // The polygon grows about its own position, so what is saved (position, scale) is what collides.
      {"SetHalfExtents scales about the polygon's position", [](ConvexPolygon& p) { p.SetHalfExtents({4, 1, 1}); },
       {1, 0, 0}, {4, 1, 1}, {-3, -1, -1}, {5, 1, 1}},
      {"Scale adds to the scale", [](ConvexPolygon& p) { p.Scale({1, 0, 0}); }, {1, 0, 0}, {3, 1, 1}, {-2, -1, -1},
       {4, 1, 1}},
      {"SetRotation turns about the position", [](ConvexPolygon& p) { p.SetRotation({0, 90, 0}); }, {1, 0, 0},
       {2, 1, 1}, {0, -1, -2}, {2, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with x from -1 to 3: half size 2 about position 1. SetHalfExtents replaces the 2 with
    // 4, giving -3 to 5, while Scale adds 1 to it, giving -2 to 4.
    ConvexPolygon polygon = CubePolygon(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(2.0f, 1.0f, 1.0f));
    c.change(polygon);
    ExpectNear(polygon.GetPosition(), c.position);
    ExpectNear(polygon.GetScale(), c.scale);
    const AABB bounds(polygon.GetPoints(), glm::mat4(1.0f));
    ExpectNear(bounds.min, c.lowest);
    ExpectNear(bounds.max, c.highest);
    EXPECT_TRUE(Encloses(polygon.GetBoundingSphere(), polygon.GetPoints()));
    // A polygon rebuilt from the saved fields is the same polygon.
    ConvexPolygon rebuilt(polygon.GetMeshVertices(), polygon.GetScale(), polygon.GetPosition());
    // The constructor takes no rotation, so it is set afterwards; without this call the
    // SetRotation case would compare turned points with unturned ones.
    rebuilt.SetRotation(polygon.GetRotation());
    for (size_t i = 0; i < polygon.GetPoints().size(); ++i) ExpectNear(rebuilt.GetPoints()[i], polygon.GetPoints()[i]);
  }
}

TEST(ConvexPolygon, SetRotationTurnsPointsYThenZThenX) {
  ConvexPolygon triangle({glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}, glm::vec3(1.0f),
                         glm::vec3(0.0f));
  triangle.SetRotation(glm::vec3(0.0f, 90.0f, 0.0f));
  // A quarter turn about y takes (x, y, z) to (z, y, -x), so the x axis lands on -z and the z axis
  // on x.
  ExpectNear(triangle.GetPoints()[0], glm::vec3(0.0f, 0.0f, -1.0f));
  ExpectNear(triangle.GetPoints()[2], glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST(ConvexPolygon, OwnerRotationIsAppliedOnceWhenPlacedInTheWorld) {
  const ConvexPolygon alone({glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}, glm::vec3(2.0f),
                            glm::vec3(0.0f));
  const Placed<ConvexPolygon> owned(alone, glm::vec3(10.0f, 0.0f, 0.0f), glm::vec3(0.0f, 90.0f, 0.0f));
  // The stored points do not hold the owner's rotation...
  ExpectNear(owned.GetPoints()[0], glm::vec3(2.0f, 0.0f, 0.0f));
  // ...the world placement turns them once: (2, 0, 0) by 90 degrees about y is (0, 0, -2).
  const std::vector<glm::vec3> world = owned.GetWorldPoints();
  ExpectNear(world[0], glm::vec3(10.0f, 0.0f, -2.0f));
  // The third point is (0, 0, 2) after scaling; the turn takes it to (2, 0, 0) and the owner adds
  // 10.
  ExpectNear(world[2], glm::vec3(12.0f, 0.0f, 0.0f));
  const Sphere worldSphere = owned.GetWorldBoundingSphere();
  EXPECT_TRUE(Encloses(worldSphere, world));
  // Turning and moving keep distances, so the radius must carry over unchanged.
  EXPECT_FLOAT_EQ(worldSphere.radius, owned.GetBoundingSphere().radius);
}

TEST(ConvexPolygon, WorldCentreAddsTheOwnerPositionWithoutItsRotation) {
  const Placed<ConvexPolygon> owned(CubePolygon(glm::vec3(0.0f, 1.0f, 0.0f)), glm::vec3(10.0f, 0.0f, 0.0f),
                                    glm::vec3(0.0f, 90.0f, 0.0f));
  ExpectNear(owned.GetWorldCenter(), glm::vec3(10.0f, 1.0f, 0.0f));
}

TEST(ConvexPolygon, BoxTrianglesAreWoundOutwards) {
  const std::vector<glm::vec3> points = CubeVertices();
  ASSERT_EQ(points.size(), 36u);
  for (size_t i = 0; i < points.size(); i += 3) {
    SCOPED_TRACE(i / 3);
    // The cross product points to the side from which the three vertices run anticlockwise. The
    // cube is centred on the origin, so a triangle's middle also points outwards, and a positive
    // dot product means the two agree.
    const glm::vec3 outward = glm::cross(points[i + 1] - points[i], points[i + 2] - points[i]);
    const glm::vec3 middle = (points[i] + points[i + 1] + points[i + 2]) / 3.0f;
    EXPECT_GT(glm::dot(outward, middle), 0.0f);
  }
}
