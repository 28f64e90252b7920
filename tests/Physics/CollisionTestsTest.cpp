/*
 * Exercises the geometric contact tests between planes, rays, spheres, axis-aligned boxes, turned
 * boxes and convex polygons. Many of the tests are tables of named cases: a loop runs the
 * collision function on a fresh Outputs, then Check or CheckPlaneOutputs compares the hit flag,
 * normals, point and depth with the expected values. Because Outputs starts with a marker value,
 * the same helpers also prove that a rejection writes nothing. The collision code keeps counts of
 * the degenerate inputs it has reported, state that outlives a test, so the fixture clears them
 * before its tests run.
 */
#include "Physics/CollisionTests.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "support/LogCapture.h"

namespace {
const glm::vec3 kZero(0.0f);
const glm::vec3 kX(1.0f, 0.0f, 0.0f);
const glm::vec3 kY(0.0f, 1.0f, 0.0f);
const glm::vec3 kZ(0.0f, 0.0f, 1.0f);
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Takes the lowest corner first and the highest second. Having vec3 parameters lets the case
// tables write both corners as plain brace lists.
AABB Box(const glm::vec3& mn, const glm::vec3& mx) { return AABB(mn, mx); }
// Reaches 1 from its centre on each axis, so it is 2 wide. Many expected depths below rest on
// this: a unit box centred at y = 0.5 has its bottom at -0.5.
AABB UnitBox() { return AABB(glm::vec3(-1.0f), glm::vec3(1.0f)); }
// Must stay below kY: namespace-scope objects that need run-time initialisation are set up in the
// order they are written in a file.
const Plane kGround(kY, 0.0f);

// Outputs pre-set to a value no test produces, so a test that leaves one alone shows it.
struct Outputs {
  glm::vec3 normalA{7.0f};
  glm::vec3 normalB{7.0f};
  glm::vec3 point{7.0f};
  float depth = 7.0f;
  bool Untouched() const {
    // Exact float comparison is right here, since 7 is stored without rounding. A NaN written to
    // an output also fails it, because NaN equals nothing.
    return normalA == glm::vec3(7.0f) && normalB == glm::vec3(7.0f) && point == glm::vec3(7.0f) && depth == 7.0f;
  }
};

// Expected result of a test between two volumes; normals, point and depth are checked only for contacts.
struct Expect {
  // The one field without a default, so a case for a miss can be written as just {false}.
  bool touching;
  glm::vec3 normalA{0.0f};
  glm::vec3 normalB{0.0f};
  float depth = 0.0f;
  // Stands before the point, so a case that lists a point must write true first. When it is left
  // out, whatever point the function gave goes unchecked.
  bool checkPoint = false;
  glm::vec3 point{0.0f};
};

// Being a void function, it can use ASSERT_EQ, but a failed assertion returns from Check alone.
// The caller's loop goes on with its next case, and SCOPED_TRACE in the caller tells which case
// failed.
void Check(bool touching, const Outputs& out, const Expect& expect) {
  ASSERT_EQ(touching, expect.touching);
  if (!touching) {
    EXPECT_TRUE(out.Untouched()) << "a rejection wrote an output";
    return;
  }
  // Both normals are compared with their sign. Each points the way its own volume must move to get
  // clear, so for a on the left of b along x the expected pair is -kX and kX.
  ExpectNear(out.normalA, expect.normalA);
  ExpectNear(out.normalB, expect.normalB);
  EXPECT_NEAR(out.depth, expect.depth, 1e-4f);
  if (expect.checkPoint) ExpectNear(out.point, expect.point);
}

// The outputs of a plane test that gave side: all untouched unless it touched, else normal, point and depth.
void CheckPlaneOutputs(PlaneSide side, const Outputs& out, const glm::vec3& normal, const glm::vec3& point,
                       float depth) {
  // Both InFront and Behind count as rejections here. The plane functions give a single normal, so
  // normalB stays at its marker value and is not compared after a contact.
  if (side != PlaneSide::Touching) {
    EXPECT_TRUE(out.Untouched());
    return;
  }
  ExpectNear(out.normalA, normal);
  ExpectNear(out.point, point);
  EXPECT_NEAR(out.depth, depth, 1e-5f);
}

class CollisionTests : public ::testing::Test {
 protected:
  // Repeated degenerate inputs are logged at doubling counts, not on each call. Without the reset,
  // a count left by an earlier test could keep a warning out of the log that a later test expects.
  void SetUp() override { ResetDegenerateInputReports(); }
};
}  // namespace

// --- Planes ----------------------------------------------------------------------------------------------------

TEST_F(CollisionTests, PointVsPlaneSidesWithinTolerance) {
  // For kGround the signed distance is simply y. The third case, at 0.000005, shows that a small
  // band around the plane counts as touching, and the fourth that the distance along the plane has
  // no influence.
  struct Case {
    const char* name;
    glm::vec3 point;
    PlaneSide side;
  };
  const Case cases[] = {
      {"above", {0, 2, 0}, PlaneSide::InFront},
      {"below", {0, -2, 0}, PlaneSide::Behind},
      {"within 1e-5", {0, 0.000005f, 0}, PlaneSide::Touching},
      {"on it, far out", {100, 0, -40}, PlaneSide::Touching},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PointVsPlane(c.point, kGround), c.side);
  }
  // A plane off the origin: y = 3.
  EXPECT_EQ(PointVsPlane(glm::vec3(0, 2, 0), Plane(kY, 3.0f)), PlaneSide::Behind);
}

TEST_F(CollisionTests, ClosestPointOnPlaneDropsAlongTheNormal) {
  // The plane is y = 1, so the point at y = 5 is 4 away and moves down by 4, with x and z kept.
  ExpectNear(ClosestPointOnPlane(glm::vec3(3, 5, -2), Plane(kY, 1.0f)), glm::vec3(3, 1, -2));
  const glm::vec3 slanted = glm::normalize(glm::vec3(1, 1, 0));
  // The point's distance along the slanted normal is 4 / sqrt(2) = 2.828. Moving back that far
  // takes 2.828 * 0.7071 = 2 off both x and y, while z = 5 stays as it is.
  ExpectNear(ClosestPointOnPlane(glm::vec3(2, 2, 5), Plane(slanted, 0.0f)), glm::vec3(0, 0, 5));
}

// Uses plain TEST with its own suite name, because googletest runs suites ending in DeathTest
// before the others and does not allow TEST and TEST_F to be mixed in one suite.
TEST(CollisionTestsDeathTest, ClosestPointOnAPlaneWithoutNormalIsAFatalCheck) {
  Plane flat;
  flat.normal = glm::vec3(0.0f);
  // The statement runs in a child process that has to die. The string is a pattern looked for in
  // the child's error output, so the fatal message must name the function.
  EXPECT_DEATH(ClosestPointOnPlane(glm::vec3(1.0f), flat), "ClosestPointOnPlane");
}

TEST_F(CollisionTests, PlaneVsSphere) {
  struct Case {
    const char* name;
    glm::vec3 center;
    float radius;
    PlaneSide side;
    glm::vec3 normal, point;
    float depth;
  };
  // Depth is the radius minus the centre's distance from the plane: 1 - 0.5 = 0.5 from above and 1
  // - 0.25 = 0.75 from below. The normal points to the side the centre is on, and the point is the
  // centre dropped onto the plane. A distance equal to the radius still touches, with depth 0.
  const Case cases[] = {
      {"in front", {0, 3, 0}, 1, PlaneSide::InFront, {}, {}, 0},
      {"behind", {0, -3, 0}, 1, PlaneSide::Behind, {}, {}, 0},
      {"sinking from above", {2, 0.5f, 1}, 1, PlaneSide::Touching, kY, {2, 0, 1}, 0.5f},
      {"rising from below", {0, -0.25f, 0}, 1, PlaneSide::Touching, -kY, {0, 0, 0}, 0.75f},
      {"grazing", {0, 1, 0}, 1, PlaneSide::Touching, kY, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    const PlaneSide side = PlaneVsSphere(kGround, Sphere(c.center, c.radius), &out.normalA, &out.point, &out.depth);
    // Asserted in the test body, so a wrong side ends the whole test, unlike a failure inside the
    // helper that follows.
    ASSERT_EQ(side, c.side);
    CheckPlaneOutputs(side, out, c.normal, c.point, c.depth);
  }
}

TEST_F(CollisionTests, PlaneVsSphereUsesTheOwnerPositionAndGivesNaNForACentreOnThePlane) {
  // Placed pairs a shape with its owner's position. The centre ends up at y = 10.5, which is 0.5
  // above the plane y = 10, so a radius of 1 sinks in by 0.5. The sphere's own centre at the
  // origin would lie far behind that plane.
  const Placed<Sphere> owned(Sphere(kZero, 1.0f), glm::vec3(0, 10.5f, 0));
  glm::vec3 normal;
  float depth = 0.0f;
  EXPECT_EQ(PlaneVsSphere(Plane(kY, 10.0f), owned, &normal, nullptr, &depth), PlaneSide::Touching);
  ExpectNear(normal, kY);
  EXPECT_NEAR(depth, 0.5f, 1e-5f);

  // The collision system recognises the NaN normal and skips the push.
  EXPECT_EQ(PlaneVsSphere(kGround, Sphere(kZero, 1.0f), &normal), PlaneSide::Touching);
  // With the centre exactly on the plane neither side is nearer, so there is no direction to push
  // in. The result is still Touching, and callers must check the normal before using it.
  EXPECT_TRUE(HasNaN(normal));
}

TEST_F(CollisionTests, PlaneVsAABB) {
  struct Case {
    const char* name;
    AABB box;
    glm::vec3 ownerPosition;
    PlaneSide side;
    glm::vec3 normal, point;
    float depth;
  };
  // The owner's position moves the box, so at y = 1.5 it spans 0.5 to 2.5 and is clear, and at y =
  // 0.5 it spans -0.5 to 1.5 and is 0.5 deep. The normal follows the side the box came from. A
  // face lying exactly on the plane is a contact of depth 0.
  const Case cases[] = {
      {"in front", UnitBox(), {0, 1.5f, 0}, PlaneSide::InFront, {}, {}, 0},
      {"behind", UnitBox(), {0, -1.5f, 0}, PlaneSide::Behind, {}, {}, 0},
      // The point is the plane below the last corner on the other side (corner 5, (1, -0.5, 1)).
      {"crossing from above", UnitBox(), {0, 0.5f, 0}, PlaneSide::Touching, kY, {1, 0, 1}, 0.5f},
      {"crossing from below", UnitBox(), {0, -0.5f, 0}, PlaneSide::Touching, -kY, {1, 0, 1}, 0.5f},
      {"resting on it", Box({0, 0, 0}, {2, 1, 2}), {0, 0, 0}, PlaneSide::Touching, kY, {2, 0, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    const Placed<AABB> box(c.box, c.ownerPosition);
    const PlaneSide side = PlaneVsAABB(kGround, box, &out.normalA, &out.point, &out.depth);
    ASSERT_EQ(side, c.side);
    CheckPlaneOutputs(side, out, c.normal, c.point, c.depth);
  }
}

TEST_F(CollisionTests, PlaneVsOBBTestsTheTurnedBox) {
  // A box 4 long in x, turned 90 degrees about z so that it stands 4 high.
  const OBB standing(Box({-2, -1, -1}, {2, 1, 1}), glm::vec3(0, 0, 90));
  struct Case {
    const char* name;
    glm::vec3 ownerPosition;
    PlaneSide side;
    float depth;
  };
  // Standing, the box reaches 2 below its centre, so at y = 1.5 its bottom is at -0.5. Lying flat
  // it would reach just 1 and stay clear at 0.5, so the first case fails if the rotation is
  // ignored.
  const Case cases[] = {
      {"crossing (flat it would be clear)", {0, 1.5f, 0}, PlaneSide::Touching, 0.5f},
      {"standing on it", {0, 2, 0}, PlaneSide::Touching, 0},
      {"clear above", {0, 2.5f, 0}, PlaneSide::InFront, 0},
      {"clear below", {0, -2.5f, 0}, PlaneSide::Behind, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    const Placed<OBB> obb(standing, c.ownerPosition);
    const PlaneSide side = PlaneVsOBB(kGround, obb, &out.normalA, &out.point, &out.depth);
    ASSERT_EQ(side, c.side);
    if (side != PlaneSide::Touching) {
      EXPECT_TRUE(out.Untouched());
      continue;
    }
    // In both touching cases the centre is above the plane, so the same normal is expected. The
    // point below comes from the box corner (-2, 1, 1), which the quarter turn brings to (-1, -2,
    // 1), moved up to y = 0.
    ExpectNear(out.normalA, kY);
    EXPECT_NEAR(out.depth, c.depth, 1e-5f);
    // The contact point lies on the plane, under the box's lowest face.
    ExpectNear(out.point, glm::vec3(-1, 0, 1));
  }
}

// --- Ray -------------------------------------------------------------------------------------------------------

TEST_F(CollisionTests, RayVsAABBGivesTheEntryParameter) {
  struct Case {
    const char* name;
    glm::vec3 origin, direction;
    glm::vec3 ownerPosition;
    // The ray parameter where the box is entered, or -1 for a miss. It counts lengths of the
    // direction vector, which need not be normalised.
    float t;
  };
  const AABB box = Box({0, 0, 0}, {1, 1, 1});
  // A start inside the box or on its face gives 0, not the exit parameter. With direction (2, 0,
  // 0) the gap of 1 is covered at t = 0.5. The owner at x = 5 puts the near face 6 from the origin
  // at x = -1. A zero direction from outside can reach nothing and gives -1.
  const Case cases[] = {
      {"hit", {-1, 0.5f, 0.5f}, {1, 0, 0}, {}, 1},
      {"in units of the direction", {-1, 0.5f, 0.5f}, {2, 0, 0}, {}, 0.5f},
      {"parallel outside the y slab", {-1, 2, 0.5f}, {1, 0, 0}, {}, -1},
      {"origin inside", {0.5f, 0.5f, 0.5f}, {1, 0, 0}, {}, 0},
      {"origin on a face", {1, 0.5f, 0.5f}, {1, 0, 0}, {}, 0},
      {"box behind", {2, 0.5f, 0.5f}, {1, 0, 0}, {}, -1},
      {"diagonal", {-1, -1, 0.5f}, {1, 1, 0}, {}, 1},
      {"box moved by its owner", {-1, 0.5f, 0.5f}, {1, 0, 0}, {5, 0, 0}, 6},
      {"zero direction from outside", {-1, 0.5f, 0.5f}, {0, 0, 0}, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(RayVsAABB(Ray{c.origin, c.direction}, Placed<AABB>(box, c.ownerPosition)), c.t);
  }
}

TEST_F(CollisionTests, IsPointOutsideAABBIncludesTheBoundsAndRejectsNaN) {
  // The owner moves the box to x from 9 to 11, so the world origin lies outside although it is the
  // centre of the box before placing.
  const Placed<AABB> box(UnitBox(), glm::vec3(10, 0, 0));
  EXPECT_EQ(IsPointOutsideAABB(glm::vec3(10, 0, 0), box), 0);
  // A corner of the placed box: a point exactly on the bounds counts as inside.
  EXPECT_EQ(IsPointOutsideAABB(glm::vec3(11, 1, -1), box), 0);
  EXPECT_EQ(IsPointOutsideAABB(glm::vec3(0, 0, 0), box), 1);
  // Comparisons with NaN are false, so a check written the other way round could let such a point
  // pass as inside. The expected answer is outside.
  EXPECT_EQ(IsPointOutsideAABB(glm::vec3(10, kNaN, 0), box), 1);
}

// --- Spheres and boxes -------------------------------------------------------------------------------------------

TEST_F(CollisionTests, SphereVsSphere) {
  struct Case {
    const char* name;
    glm::vec3 centerA, centerB;
    float radiusB;
    Expect expect;
  };
  // Depth is the sum of the radii minus the centre distance, as in 1 + 1 - 1.5 = 0.5, and an exact
  // touch still counts. The point divides the line between the centres by radius: with radii 1 and
  // 3 and a distance of 2 it lies 2 * 1 / 4 = 0.5 from a.
  const Case cases[] = {
      {"overlapping", {0, 0, 0}, {1.5f, 0, 0}, 1, {true, -kX, kX, 0.5f, true, {0.75f, 0, 0}}},
      {"touching", {0, 0, 0}, {2, 0, 0}, 1, {true, -kX, kX, 0, true, {1, 0, 0}}},
      {"separated", {0, 0, 0}, {2.01f, 0, 0}, 1, {false}},
      {"point weighted by radius", {0, 0, 0}, {0, 0, 2}, 3, {true, -kZ, kZ, 2, true, {0, 0, 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    const bool hit = SphereVsSphere(Sphere(c.centerA, 1), Sphere(c.centerB, c.radiusB), &out.normalA, &out.normalB,
                                    &out.point, &out.depth);
    Check(hit, out, c.expect);
  }
}

TEST_F(CollisionTests, SphereVsSphereAddsOwnersAndGivesNaNForCoincidentCentres) {
  const Placed<Sphere> a(Sphere(kZero, 1), glm::vec3(100, 0, 0));
  const Placed<Sphere> b(Sphere(glm::vec3(1.5f, 0, 0), 1), glm::vec3(100, 0, 0));
  EXPECT_TRUE(SphereVsSphere(a, b));
  // The second sphere has no owner here and stays at x = 1.5, so the centres are 98.5 apart. This
  // fails if a's owner position is dropped.
  EXPECT_FALSE(SphereVsSphere(a, Sphere(glm::vec3(1.5f, 0, 0), 1)));

  glm::vec3 normalA, normalB;
  float depth = 0.0f;
  // Equal centres leave no direction for the normals, so both are NaN, yet the pair is a contact
  // with the full depth of 1 + 1 = 2. A null point in the middle of the outputs must not stop the
  // depth from being written.
  EXPECT_TRUE(SphereVsSphere(Sphere(kZero, 1), Sphere(kZero, 1), &normalA, &normalB, nullptr, &depth));
  EXPECT_TRUE(HasNaN(normalA));
  EXPECT_TRUE(HasNaN(normalB));
  EXPECT_FLOAT_EQ(depth, 2.0f);
}

TEST_F(CollisionTests, AABBVsAABB) {
  struct Case {
    const char* name;
    AABB a, b;
    Expect expect;
  };
  // Depth is the shortest push that parts the boxes, which can exceed the width they share. In the
  // case with b inside a, b is 2 wide in x, but a must move 3 to clear it. y and z also need 3,
  // and the tie goes to x. With equal centres on the chosen axis, a is pushed towards +x.
  const Case cases[] = {
      {"least overlap on x", Box({0, 0, 0}, {2, 2, 2}), Box({1.5f, .5f, .5f}, {3.5f, 2.5f, 2.5f}),
       {true, -kX, kX, 0.5f, true, {1.5f, .5f, .5f}}},
      {"tie goes to x", Box({0, 0, 0}, {2, 2, 2}), Box({1, 1, 0}, {3, 3, 2}), {true, -kX, kX, 1}},
      {"least overlap on y, b below", Box({0, 0, 0}, {2, 2, 2}), Box({0, -1.75f, 0}, {2, 0.25f, 2}),
       {true, kY, -kY, 0.25f}},
      {"least overlap on z, b in front", Box({0, 0, 0}, {2, 2, 2}), Box({0.5f, 0.5f, 1.9f}, {1.5f, 1.5f, 3}),
       {true, -kZ, kZ, 0.1f}},
      {"faces touching", Box({0, 0, 0}, {1, 1, 1}), Box({1, 0, 0}, {2, 1, 1}), {true, -kX, kX, 0}},
      {"same centre keeps +x for a", Box({-1, -1, -1}, {1, 1, 1}), Box({-1, -1, -1}, {1, 1, 1}), {true, kX, -kX, 2}},
      {"b inside a: no corner of a in b, the last of b's", Box({-2, -2, -2}, {2, 2, 2}),
       Box({-1, -1, -1}, {1, 1.5f, 1}), {true, kX, -kX, 3, true, {1, 1.5f, 1}}},
      {"separated on x", Box({0, 0, 0}, {1, 1, 1}), Box({1.01f, 0, 0}, {2, 1, 1}), {false}},
      {"separated on y", Box({0, 0, 0}, {1, 1, 1}), Box({0, -2, 0}, {1, -0.01f, 1}), {false}},
      {"separated on z", Box({0, 0, 0}, {1, 1, 1}), Box({0, 0, 1.01f}, {1, 1, 2}), {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    Check(AABBVsAABB(c.a, c.b, &out.normalA, &out.normalB, &out.point, &out.depth), out, c.expect);
  }
}

TEST_F(CollisionTests, AABBVsAABBPlacesBothBoxesByTheirOwners) {
  // World spans in x are 10 to 12 for a and 11.5 to 13.5 for b, giving an overlap of 0.5. Their
  // local spans do not meet, so leaving out either owner gives a different result. The expected
  // point is in world space too.
  const Placed<AABB> a(Box({0, 0, 0}, {2, 2, 2}), glm::vec3(10, 0, 0));
  const Placed<AABB> b(Box({-8.5f, .5f, .5f}, {-6.5f, 2.5f, 2.5f}), glm::vec3(20, 0, 0));
  Outputs out;
  Check(AABBVsAABB(a, b, &out.normalA, &out.normalB, &out.point, &out.depth), out,
        {true, -kX, kX, 0.5f, true, {11.5f, .5f, .5f}});
  // An unowned box at the origin has the same local bounds as a, so they would coincide if a's
  // owner were ignored.
  EXPECT_FALSE(AABBVsAABB(a, Box({0, 0, 0}, {2, 2, 2})));
}

TEST_F(CollisionTests, AABBVsSphere) {
  struct Case {
    const char* name;
    AABB box;
    glm::vec3 center;
    float radius;
    Expect expect;  // normalA is the box's, normalB the sphere's
  };
  // For a centre outside, depth is the radius minus the distance to the nearest box point: near
  // the edge that is (1, 1, 0), at 0.7071. For a centre inside, the sphere leaves through the face
  // on the axis of the largest offset: y = 0.5 is 0.5 from the face, plus radius 1 makes 1.5. An
  // exact touch is a miss, unlike in SphereVsSphere.
  const Case cases[] = {
      {"above a face", UnitBox(), {0, 1.5f, 0}, 1, {true, -kY, kY, 0.5f, true, {0, 1, 0}}},
      {"touching does not count", UnitBox(), {0, 2, 0}, 1, {false}},
      {"separated", UnitBox(), {3, 0, 0}, 1, {false}},
      {"near an edge", UnitBox(), {1.5f, 1.5f, 0}, 1,
       {true, -glm::vec3(0.7071068f, 0.7071068f, 0), glm::vec3(0.7071068f, 0.7071068f, 0), 1 - 0.7071068f, true,
        {1, 1, 0}}},
      {"centre inside leaves by the largest offset", UnitBox(), {0.2f, 0.5f, 0}, 1, {true, -kY, kY, 1.5f, true,
       {0.2f, 0.5f, 0}}},
      {"centre inside, negative side", UnitBox(), {0, 0, -0.6f}, 0.5f, {true, kZ, -kZ, 0.9f}},
      // A long box: the centre leaves along x (5 + r) although y (0.5 + r) is shorter.
      {"centre inside a long box", Box({-10, -1, -1}, {10, 1, 1}), {5, 0.5f, 0}, 0.5f, {true, -kX, kX, 5.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    Check(AABBVsSphere(c.box, Sphere(c.center, c.radius), &out.normalA, &out.normalB, &out.point, &out.depth), out,
          c.expect);
  }
}

TEST_F(CollisionTests, SphereVsOBB) {
  // A box 4 long in x, turned 90 degrees about z so that it stands 4 high and 2 wide.
  const OBB standing(Box({-2, -1, -1}, {2, 1, 1}), glm::vec3(0, 0, 90));
  struct Case {
    const char* name;
    OBB obb;
    glm::vec3 ownerPosition;
    glm::vec3 center;
    Expect expect;  // normalA is the sphere's, normalB the box's
  };
  // The turned box reaches 2 in y and 1 in x. A centre at y = 2.5 is therefore 0.5 from the top,
  // while one at x = 2.1 is 1.1 from the side and misses; unturned, the box would reach 2 in x and
  // be hit. With an owner at x = 100 the point must come back in world coordinates, such as (101,
  // 0, 0).
  const Case cases[] = {
      {"unturned, as AABBVsSphere", OBB(UnitBox(), kZero), {}, {0, 1.5f, 0}, {true, kY, -kY, 0.5f, true, {0, 1, 0}}},
      {"on top of the standing box", standing, {}, {0, 2.5f, 0}, {true, kY, -kY, 0.5f, true, {0, 2, 0}}},
      {"beside the standing box", standing, {}, {2.1f, 0, 0}, {false}},
      {"touching the top does not count", standing, {}, {0, 3, 0}, {false}},
      {"owner far away, point in the world", OBB(UnitBox(), kZero), {100, 0, 0}, {101.5f, 0, 0},
       {true, kX, -kX, 0.5f, true, {101, 0, 0}}},
      {"owner far away, turned", standing, {100, 0, 0}, {100, -2.5f, 0}, {true, -kY, kY, 0.5f, true, {100, -2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    const Placed<OBB> obb(c.obb, c.ownerPosition);
    Check(SphereVsOBB(Sphere(c.center, 1), obb, &out.normalA, &out.normalB, &out.point, &out.depth), out, c.expect);
  }
}

TEST_F(CollisionTests, OBBVsOBB) {
  struct Case {
    const char* name;
    OBB a, b;
    glm::vec3 ownerB;
    Expect expect;
  };
  // A unit box turned 45 degrees about y reaches sqrt(2) = 1.414 along x. The neighbour at 2.3
  // starts at 1.3, so the overlap is 0.114; at 2.5 it starts at 1.5 and is clear. The first case
  // has the boxes of the first AABBVsAABB case and the same normals and depth, but a different
  // contact point.
  const Case cases[] = {
      // The first axis that reaches the least distance is the -x face normal of a.
      {"unturned, as AABBVsAABB", OBB(Box({0, 0, 0}, {2, 2, 2}), kZero),
       OBB(Box({1.5f, .5f, .5f}, {3.5f, 2.5f, 2.5f}), kZero), {}, {true, -kX, kX, 0.5f, true, {2, 0, 0}}},
      // A diamond's tip (corner 5 turned to (1.414, -1, 0)) inside a box beside it.
      {"turned tip into a box", OBB(UnitBox(), {0, 45, 0}), OBB(UnitBox(), kZero), {2.3f, 0, 0},
       {true, -kX, kX, std::sqrt(2.0f) - 1.3f, true, {std::sqrt(2.0f), -1, 0}}},
      {"turned and separated", OBB(UnitBox(), {0, 45, 0}), OBB(UnitBox(), kZero), {2.5f, 0, 0}, {false}},
      {"apart on y", OBB(UnitBox(), kZero), OBB(UnitBox(), {0, 30, 0}), {0, 2.1f, 0}, {false}},
            // Intervals that only touch give no short push: the first axis reaching the least distance is a's -z.
      {"faces touching", OBB(UnitBox(), kZero), OBB(UnitBox(), kZero), {2, 0, 0}, {true, -kZ, kZ, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    const Placed<OBB> b(c.b, c.ownerB);
    Check(OBBVsOBB(c.a, b, &out.normalA, &out.normalB, &out.point, &out.depth), out, c.expect);
  }
}

// A box with no extent on one axis (fitted to a flat mesh, or scaled to 0) keeps the face axes of its rotation.
// The 2 by 0 by 2 square lies at the origin; the cube of half size 0.5 is turned 45 degrees about y, so it
// reaches 0.7071 along x from its centre.
TEST_F(CollisionTests, FlatBoxesKeepAllSixFaceAxes) {
  // Half the cube's diagonal in the xz plane: 0.5 * sqrt(2) = 0.7071, the same as sqrt(0.5).
  const float reach = std::sqrt(0.5f);
  const AABB square = Box({-1, 0, -1}, {1, 0, 1});
  const OBB flat(square, kZero);
  const OBB turnedCube(Box(glm::vec3(-0.5f), glm::vec3(0.5f)), {0, 45, 0});
  // The same cube as a polygon (the unit cube's mesh at half size, turned the same way).
  const auto polygonAt = [](const glm::vec3& position) {
    // Built to cover the same space as turnedCube, so the polygon cases can expect the same
    // normals and depths as the pairs of boxes.
    ConvexPolygon polygon = CubePolygon(position, glm::vec3(0.5f));
    polygon.SetRotation({0, 45, 0});
    return polygon;
  };
  // At the apart position just the square's own x normal shows the gap. Along the cube's diagonal
  // normals the centres are 1.997 * 0.7071 = 1.41 apart, while the half widths add up to 1.414 +
  // 0.5 = 1.91, so those axes overlap. Losing the square's x axis would turn this miss into a
  // contact.
  const glm::vec3 apart(1 + reach + 0.29f, 0, 0), overlapping(1 + reach - 0.1f, 0, 0);
  // A wall (flat on its own x) turned 30 degrees about y, and a cube turned with it beside it along its z.
  const OBB wall(Box({0, -1, -1}, {0, 1, 1}), {0, 30, 0});
  const OBB cubeLikeWall(Box(glm::vec3(-0.5f), glm::vec3(0.5f)), {0, 30, 0});
  // The wall's local z axis after the 30 degree turn: (sin 30, 0, cos 30), of length 1. Along it
  // the wall reaches 1 and the cube 0.5, so centres 1.7 apart leave a gap of 0.2 and centres 1.45
  // apart overlap by 0.05.
  const glm::vec3 wallZ(0.5f, 0, std::sqrt(0.75f));
  struct Case {
    const char* name;
    // Wrapping the call lets one table drive functions with different argument types and orders.
    // The lambdas capture the shapes by reference, so the shapes must be declared before the table
    // and outlive it.
    std::function<bool(Outputs&)> run;
    Expect expect;
  };
  const Case cases[] = {
      {"OBBs: square and cube 0.29 apart along x",
       [&](Outputs& o) { return OBBVsOBB(flat, Placed<OBB>(turnedCube, apart), &o.normalA, &o.normalB, &o.point,
                                         &o.depth); },
       {false}},
      {"OBBs: square and cube 0.1 into each other",
       [&](Outputs& o) { return OBBVsOBB(flat, Placed<OBB>(turnedCube, overlapping), &o.normalA, &o.normalB,
                                         &o.point, &o.depth); },
       {true, -kX, kX, 0.1f, true, {1, 0, -1}}},
      {"OBBs: cube and square 0.1 into each other, cube first",
       [&](Outputs& o) { return OBBVsOBB(Placed<OBB>(turnedCube, overlapping), flat, &o.normalA, &o.normalB,
                                         &o.point, &o.depth); },
       {true, kX, -kX, 0.1f}},
      {"OBBs: turned wall and a cube turned with it, beyond its edge",
       [&](Outputs& o) { return OBBVsOBB(wall, Placed<OBB>(cubeLikeWall, wallZ * 1.7f), &o.normalA, &o.normalB,
                                         &o.point, &o.depth); },
       {false}},
      {"OBBs: turned wall and a cube turned with it, 0.05 over its edge",
       [&](Outputs& o) { return OBBVsOBB(wall, Placed<OBB>(cubeLikeWall, wallZ * 1.45f), &o.normalA, &o.normalB,
                                         &o.point, &o.depth); },
       {true, -wallZ, wallZ, 0.05f}},
      {"polygon and flat OBB apart",
       [&](Outputs& o) { return PolygonVsOBB(polygonAt(apart), flat, &o.normalA, &o.normalB, &o.point, &o.depth); },
       {false}},
      {"polygon and flat OBB 0.1 into each other",
       [&](Outputs& o) { return PolygonVsOBB(polygonAt(overlapping), flat, &o.normalA, &o.normalB, &o.point,
                                             &o.depth); },
       {true, kX, -kX, 0.1f}},
      {"flat AABB and polygon apart",
       [&](Outputs& o) { return AABBVsPolygon(square, polygonAt(apart), &o.normalA, &o.normalB, &o.point,
                                              &o.depth); },
       {false}},
      {"flat AABB and polygon 0.1 into each other",
       [&](Outputs& o) { return AABBVsPolygon(square, polygonAt(overlapping), &o.normalA, &o.normalB, &o.point,
                                              &o.depth); },
       {true, -kX, kX, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    Check(c.run(out), out, c.expect);
  }
}

// Whatever the poses, a flat box touches only what a box around it 0.0002 thick touches, with the same depth
// to within that thickness.
TEST_F(CollisionTests, AFlatBoxMeetsWhatAThinBoxAroundItMeets) {
  const glm::vec3 flatRotations[] = {kZero, {0, 30, 0}, {20, 0, 70}, {45, 45, 0}};
  const glm::vec3 cubeRotations[] = {{0, 45, 0}, {30, 10, 60}, {0, 0, 45}};
  int touching = 0;
  // Runs 4 * 3 * 17 * 4 * 4 = 3264 poses. The x loop reaches exactly 2.0 because steps of 0.25 add
  // up without rounding.
  for (const glm::vec3& flatRotation : flatRotations)
    for (const glm::vec3& cubeRotation : cubeRotations)
      for (float x = -2.0f; x <= 2.0f; x += 0.25f)
        for (float y : {-0.8f, -0.3f, 0.0f, 0.6f})
          for (float z : {-1.9f, -1.2f, 0.0f, 1.3f}) {
            const OBB flat(Box({-1, 0, -1}, {1, 0, 1}), flatRotation);
            // Shares the flat box's rotation and contains it entirely, so whatever touches the
            // flat box must touch this one too.
            const OBB thin(Box({-1, -1e-4f, -1}, {1, 1e-4f, 1}), flatRotation);
            const Placed<OBB> cube(OBB(Box(glm::vec3(-0.5f), glm::vec3(0.5f)), cubeRotation), {x, y, z});
            float flatDepth = 0, thinDepth = 0;
            const bool flatHit = OBBVsOBB(flat, cube, nullptr, nullptr, nullptr, &flatDepth);
            const bool thinHit = OBBVsOBB(thin, cube, nullptr, nullptr, nullptr, &thinDepth);
            // The comparison goes one way. The thin box is slightly larger and may touch a cube
            // that the flat box just misses, so a miss of the flat box proves nothing about the
            // other.
            if (!flatHit) continue;
            ++touching;
            SCOPED_TRACE(testing::Message() << "cube at " << x << ", " << y << ", " << z);
            ASSERT_TRUE(thinHit) << "the flat box touches what a box around it does not";
            EXPECT_NEAR(flatDepth, thinDepth, 1e-3f);
          }
  // Poses without a contact are skipped, so the loop would also pass if the flat box hit nothing
  // at all. This count rules that out.
  EXPECT_GT(touching, 50) << "the poses must include contacts";
}

TEST_F(CollisionTests, OBBVsOBBHasNoEdgeAxisSoCrossedEdgesCloseByCount) {
  // Two boxes turned into diamonds, a's top edge along z and b's bottom edge along x: they are apart by about
  // 0.07 along y, which only the cross product of the two edges would show.
  const OBB a(UnitBox(), glm::vec3(0, 0, 45));
  const Placed<OBB> b(OBB(UnitBox(), glm::vec3(45, 0, 0)), glm::vec3(0, 2.9f, 0));
  // Starts from extremes that no corner here comes near, so the first corner replaces them. The
  // top of a is at 1.414 and the bottom of b at 2.9 - 1.414 = 1.486.
  float aTop = -1e9f, bBottom = 1e9f;
  for (const glm::vec3& corner : a.GetCorners()) aTop = std::max(aTop, corner.y);
  for (const glm::vec3& corner : b.GetCorners()) bBottom = std::min(bBottom, corner.y);
  ASSERT_GT(bBottom - aTop, 0.05f);
  // Pins the result of testing face normals alone. Along a's normal (0.7071, 0.7071, 0) the
  // centres are 2.9 * 0.7071 = 2.05 apart, but a reaches 1 and b reaches 1.71, so the intervals
  // overlap. Adding edge axes to the function would change this expectation.
  EXPECT_TRUE(OBBVsOBB(a, b));
}

// --- Polygons ----------------------------------------------------------------------------------------------------

TEST_F(CollisionTests, PolygonVsPolygon) {
  struct Case {
    const char* name;
    ConvexPolygon a, b;
    Expect expect;
  };
  // The cubes reach 1 from their centres. In the case where spheres touch, the centres are 3.11
  // apart, less than 2 * sqrt(3) = 3.46, but a gap of 0.2 on x separates them. The triangle lies
  // at y = 0.5, so the cube with its top at 1 must go down by 0.5.
  const Case cases[] = {
      {"overlapping cubes", CubePolygon(kZero), CubePolygon({1.5f, 0, 0}), {true, -kX, kX, 0.5f}},
      {"overlapping cubes, b below", CubePolygon(kZero), CubePolygon({0.2f, -1.8f, 0}), {true, kY, -kY, 0.2f}},
      {"spheres touch, boxes apart", CubePolygon(kZero), CubePolygon({2.2f, 2.2f, 0}), {false}},
      // Faces that only touch give no short push: the first axis reaching the least distance is a's +z.
      {"faces touching", CubePolygon(kZero), CubePolygon({2, 0, 0}), {true, kZ, -kZ, 2}},
      {"boxes overlap, a face normal separates", CubePolygon(kZero),
       [] {
         // Built in a lambda called on the spot, since the rotation is set after construction. The
         // turned cube starts at 2.3 - 1.414 = 0.886 in x and y, so the bounds overlap. Along the
         // diagonal the centres are 3.25 apart and the reaches add up to 1.414 + 1 = 2.414, which
         // separates them.
         ConvexPolygon turned = CubePolygon({2.3f, 2.3f, 0});
         turned.SetRotation({0, 0, 45});
         return turned;
       }(),
       {false}},
      {"a single triangle through a cube", CubePolygon(kZero),
       ConvexPolygon({{-3, 0.5f, -3}, {3, 0.5f, -3}, {0, 0.5f, 3}}, glm::vec3(1), kZero), {true, -kY, kY, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    Check(PolygonVsPolygon(c.a, c.b, &out.normalA, &out.normalB, &out.point, &out.depth), out, c.expect);
    // Holds for contacts as well, where Check skips the point because none of the cases asks for
    // it.
    EXPECT_EQ(out.point, glm::vec3(7.0f)) << "the point is never written";
  }
}

TEST_F(CollisionTests, PolygonVsPolygonTurnsEachPolygonByItsOwnerOnce) {
  // A cube stretched to 2 in x; its owner turns it 90 degrees about y, so it reaches 2 along z.
  const Placed<ConvexPolygon> turned(CubePolygon(kZero, {2, 1, 1}), glm::vec3(10, 0, 0), glm::vec3(0, 90, 0));
  // Reaches from z = 1.75 to 3.25. The turned polygon reaches z = 2, which gives the depth of 0.25
  // expected below. Without the owner's rotation it would end at z = 1 and miss.
  const ConvexPolygon along(CubePolygon({10, 0, 2.5f}, glm::vec3(0.75f)));
  float depth = 0.0f;
  glm::vec3 normalA;
  EXPECT_TRUE(PolygonVsPolygon(turned, along, &normalA, nullptr, nullptr, &depth));
  ExpectNear(normalA, -kZ);
  EXPECT_NEAR(depth, 0.25f, 1e-4f);
  // Turned twice (180 degrees) it would reach 1 along z and miss a cube further out.
  EXPECT_TRUE(PolygonVsPolygon(turned, CubePolygon({10, 0, 1.8f}, glm::vec3(0.5f))));
}

TEST_F(CollisionTests, PolygonMovedBySetCenterStillCollides) {
  ConvexPolygon moved = CubePolygon(kZero);
  // Both checks are needed: the first shows that the faces follow the new centre, the second that
  // nothing is left colliding at the old place.
  moved.SetCenter(glm::vec3(5, 0, 0));
  EXPECT_TRUE(PolygonVsPolygon(moved, CubePolygon({5.5f, 0, 0})));
  EXPECT_FALSE(PolygonVsPolygon(moved, CubePolygon({0, 0, 0})));
}

TEST_F(CollisionTests, BoxAgainstPolygonUsesTheBoxOwnSizeAndWorldAxes) {
  struct Case {
    const char* name;
    std::function<bool(Outputs&)> run;
    Expect expect;  // normalA is the first argument's
  };
  const ConvexPolygon above = CubePolygon({0, 2.5f, 0});
  const ConvexPolygon beside = CubePolygon({1.5f, 0, 0});
  // The box's owner is turned, but an AABB keeps the world axes.
  const Placed<AABB> ownedBox(UnitBox(), kZero, glm::vec3(0, 45, 0));
  const OBB standing(Box({-2, -1, -1}, {2, 1, 1}), glm::vec3(0, 0, 90));
  // The cube above starts at y = 1.5, so it clears the unit box by 0.5 and sinks 0.5 into the
  // standing box, whose top is at 2. Beside the owned box the depth is 1 - 0.5 = 0.5; had the box
  // turned with its owner, it would reach 1.414 and the depth would differ. Swapping the arguments
  // swaps the normals.
  const Case cases[] = {
      // A box twice its height would reach y = 2 and touch the cube above.
      {"AABB below a cube", [&](Outputs& o) { return AABBVsPolygon(UnitBox(), above, &o.normalA, &o.normalB,
                                                                    &o.point, &o.depth); }, {false}},
      {"AABB beside a cube", [&](Outputs& o) { return AABBVsPolygon(ownedBox, beside, &o.normalA, &o.normalB,
                                                                     &o.point, &o.depth); }, {true, -kX, kX, 0.5f}},
      {"cube beside an AABB", [&](Outputs& o) { return PolygonVsAABB(beside, ownedBox, &o.normalA, &o.normalB,
                                                                      &o.point, &o.depth); }, {true, kX, -kX, 0.5f}},
      {"cube on a standing OBB", [&](Outputs& o) { return PolygonVsOBB(above, standing, &o.normalA, &o.normalB,
                                                                        &o.point, &o.depth); }, {true, kY, -kY, 0.5f}},
      {"cube beside a standing OBB", [&](Outputs& o) { return PolygonVsOBB(CubePolygon({2.1f, 0, 0}), standing,
                                                                            &o.normalA, &o.normalB, &o.point,
                                                                            &o.depth); }, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    Check(c.run(out), out, c.expect);
  }
}

TEST_F(CollisionTests, PolygonAgainstAnOffCentreOBBMeetsItWhereItsCornersAre) {
  // The turn goes about the owner's origin, not the box's own centre. It maps (x, y, z) to (z, y,
  // -x), so the box comes to span 0 to 2 in x and -3 to -1 in z.
  const OBB offCentre(Box({1, 0, 0}, {3, 2, 2}), glm::vec3(0, 90, 0));
  EXPECT_TRUE(PolygonVsOBB(CubePolygon({1, 1, -2}, glm::vec3(0.5f)), offCentre));
  // This is the box's centre before the turn. A box turned about its own centre would still cover
  // it and would miss the cube in the check above.
  EXPECT_FALSE(PolygonVsOBB(CubePolygon({2, 1, 1}, glm::vec3(0.5f)), offCentre));
}

// --- Degenerate input ----------------------------------------------------------------------------------------------

TEST_F(CollisionTests, DegenerateInputIsReportedAndGivesNoContact) {
  Sphere noRadius(kZero, 0.0f);
  Sphere nanCentre(glm::vec3(kNaN, 0, 0), 1.0f);
  AABB emptyFit({}, glm::mat4(1.0f));
  AABB point(glm::vec3(1.0f), glm::vec3(1.0f));
  AABB infinite(glm::vec3(-1.0f), glm::vec3(std::numeric_limits<float>::infinity()));
  OBB nanRotation(UnitBox(), glm::vec3(0, kNaN, 0));
  OBB zeroBox(AABB(), kZero);
  ConvexPolygon twoPoints({glm::vec3(0.0f), glm::vec3(1.0f)}, glm::vec3(1.0f), kZero);
  ConvexPolygon nanPoint({glm::vec3(0.0f), glm::vec3(1, 0, 0), glm::vec3(0, kNaN, 0)}, glm::vec3(1.0f), kZero);
  // Six points are enough in number but all coincide, so this reaches the area check and not the
  // one for fewer than three points.
  ConvexPolygon collapsed(std::vector<glm::vec3>(6, glm::vec3(0.5f)), glm::vec3(1.0f), kZero);
  const Placed<AABB> nanOwner(UnitBox(), glm::vec3(0, kNaN, 0));
  Plane noNormal;
  // Cleared after construction, so the plane reaches the test with a normal of length 0.
  noNormal.normal = kZero;
  const Sphere sphere(kZero, 1.0f);
  const OBB obb(UnitBox(), kZero);
  const ConvexPolygon cube = CubePolygon(kZero);

  struct Case {
    const char* name;
    // Returns whether the function claimed a hit. Functions that do not return bool are mapped to
    // it: a plane test by comparing with Touching, a ray by a result other than -1.
    std::function<bool(Outputs&)> touches;
    // A part of the expected warning that tells the causes apart, so a case fails when its input
    // is rejected for a different reason.
    const char* logged;
  };
  const Case cases[] = {
      {"sphere of radius 0", [&](Outputs& o) { return SphereVsSphere(noRadius, noRadius, &o.normalA, &o.normalB,
                                                                      &o.point, &o.depth); }, "radius of 0"},
      {"NaN sphere centre", [&](Outputs& o) { return AABBVsSphere(UnitBox(), nanCentre, &o.normalA, &o.normalB,
                                                                   &o.point, &o.depth); }, "NaN"},
      {"box fitted to no points", [&](Outputs& o) { return AABBVsAABB(emptyFit, UnitBox(), &o.normalA, &o.normalB,
                                                                       &o.point, &o.depth); }, "max lies below"},
      {"box of zero size", [&](Outputs& o) { return AABBVsSphere(point, sphere, &o.normalA, &o.normalB, &o.point,
                                                                  &o.depth); }, "zero size"},
      {"infinite box", [&](Outputs& o) { return AABBVsAABB(UnitBox(), infinite, &o.normalA, &o.normalB, &o.point,
                                                            &o.depth); }, "infinite"},
      {"NaN owner position", [&](Outputs& o) { return AABBVsAABB(nanOwner, UnitBox(), &o.normalA, &o.normalB,
                                                                  &o.point, &o.depth); }, "NaN"},
      {"OBB with NaN rotation", [&](Outputs& o) { return OBBVsOBB(nanRotation, obb, &o.normalA, &o.normalB,
                                                                   &o.point, &o.depth); }, "rotation"},
      {"OBB of zero size", [&](Outputs& o) { return SphereVsOBB(sphere, zeroBox, &o.normalA, &o.normalB, &o.point,
                                                                 &o.depth); }, "zero size"},
      {"polygon of two points", [&](Outputs& o) { return PolygonVsPolygon(twoPoints, cube, &o.normalA, &o.normalB,
                                                                           &o.point, &o.depth); }, "fewer than three"},
      {"polygon with a NaN point", [&](Outputs& o) { return AABBVsPolygon(UnitBox(), nanPoint, &o.normalA,
                                                                           &o.normalB, &o.point, &o.depth); },
       "NaN or infinite point"},
      {"polygon without area", [&](Outputs& o) { return PolygonVsPolygon(cube, collapsed, &o.normalA, &o.normalB,
                                                                          &o.point, &o.depth); }, "of any area"},
      {"plane without normal", [&](Outputs& o) { return PlaneVsSphere(noNormal, sphere, &o.normalA, &o.point,
                                                                       &o.depth) == PlaneSide::Touching; },
       "normal has no length"},
      {"NaN plane against an OBB", [&](Outputs& o) { return PlaneVsOBB(Plane(glm::vec3(kNaN), 0), obb, &o.normalA,
                                                                        &o.point, &o.depth) == PlaneSide::Touching; },
       "plane with a NaN"},
      {"NaN point against a plane", [&](Outputs&) { return PointVsPlane(glm::vec3(kNaN), kGround) ==
                                                            PlaneSide::Touching; }, "point with a NaN"},
      {"NaN ray", [&](Outputs&) { return RayVsAABB(Ray{glm::vec3(kNaN), kX}, UnitBox()) != -1.0f; }, "ray"},
      {"ray against a box fitted to no points",
       [&](Outputs&) { return RayVsAABB(Ray{glm::vec3(-5, 0, 0), kX}, emptyFit) != -1.0f; }, "max lies below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created inside the loop and before the call, so a warning from an earlier case cannot
    // satisfy this one.
    LogCapture log;
    Outputs out;
    EXPECT_FALSE(c.touches(out));
    // Says something just for the cases that pass on their Outputs. The point and ray cases ignore
    // the parameter, so this holds for them without effort.
    EXPECT_TRUE(out.Untouched());
    EXPECT_TRUE(log.Contains(c.logged, LogLevel::Warn));
  }
}

TEST_F(CollisionTests, ARepeatedDegenerateInputIsLoggedAtDoublingCounts) {
  LogCapture log;
  const Sphere broken(kZero, 0.0f);
  // Nine calls go one past the last doubling, which also shows that the 9th stays silent.
  for (int i = 0; i < 9; ++i) SphereVsSphere(broken, Sphere(kZero, 1.0f));
  ASSERT_EQ(log.Count(LogLevel::Warn), 4u);  // the 1st, 2nd, 4th and 8th
  EXPECT_TRUE(log.Contains("SphereVsSphere"));
  EXPECT_TRUE(log.Contains("(8 times)"));
  // Starts the count again, so the next call is a 1st occurrence and is logged. Without it that
  // call would be the 10th, and the next doubling is at 16. The capture keeps its earlier entries,
  // hence 4 + 1 = 5 below.
  ResetDegenerateInputReports();
  SphereVsSphere(broken, Sphere(kZero, 1.0f));
  EXPECT_EQ(log.Count(LogLevel::Warn), 5u);
}

TEST_F(CollisionTests, NullOutputsAreAllowedOnEveryPath) {
  const OBB obb(UnitBox(), glm::vec3(0, 30, 0));
  const ConvexPolygon cube = CubePolygon({0.5f, 0, 0});
  // The outputs are left out altogether. The shapes are chosen to touch, since a rejection writes
  // no output and would not reach the code that has to cope with missing ones.
  EXPECT_TRUE(SphereVsSphere(Sphere(kZero, 1), Sphere(kX, 1)));
  EXPECT_TRUE(AABBVsAABB(UnitBox(), Box(kZero, glm::vec3(2.0f))));
  EXPECT_TRUE(AABBVsSphere(UnitBox(), Sphere(kX, 1)));
  EXPECT_TRUE(SphereVsOBB(Sphere(kX, 1), obb));
  EXPECT_TRUE(OBBVsOBB(obb, OBB(UnitBox(), kZero)));
  EXPECT_TRUE(PolygonVsPolygon(cube, CubePolygon(kZero)));
  EXPECT_TRUE(PolygonVsOBB(cube, obb));
  EXPECT_EQ(PlaneVsOBB(kGround, obb), PlaneSide::Touching);
  EXPECT_EQ(PlaneVsAABB(kGround, UnitBox()), PlaneSide::Touching);
}
