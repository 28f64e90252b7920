/*
 * Checks the two choosers that map a pair of kinds to a narrow test, and the two functions that
 * run the chosen test and fill a PairContact. The choosers are held against tables of expected
 * answers, while the running functions get real volumes whose overlap can be worked out by hand.
 * Argument order matters throughout: normalA belongs to the first argument and normalB to the
 * second, even when the chosen test takes its operands the other way round.
 */
#include "Physics/CollisionDispatch.h"

#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "Physics/AABBVolume.h"
#include "Physics/ConvexPolygonVolume.h"
#include "Physics/OBBVolume.h"
#include "Physics/Plane.h"
#include "Physics/SphereVolume.h"
#include "PhysicsTestSupport.h"

namespace {
// Gives EXPECT_STREQ a readable name to print on a mismatch. The switch has no default, so
// compilers that check enum switches can point out an enumerator without a name; a value outside
// the enum ends at "?".
const char* TestName(PairTest test) {
  switch (test) {
    case PairTest::None: return "none";
    case PairTest::SphereVsSphere: return "SphereVsSphere";
    case PairTest::AABBVsSphere: return "AABBVsSphere";
    case PairTest::SphereVsOBB: return "SphereVsOBB";
    case PairTest::AABBVsAABB: return "AABBVsAABB";
    case PairTest::OBBVsOBB: return "OBBVsOBB";
    case PairTest::AABBVsPolygon: return "AABBVsPolygon";
    case PairTest::PolygonVsAABB: return "PolygonVsAABB";
    case PairTest::PolygonVsOBB: return "PolygonVsOBB";
    case PairTest::PolygonVsPolygon: return "PolygonVsPolygon";
    case PairTest::PlaneVsSphere: return "PlaneVsSphere";
    case PairTest::PlaneVsAABB: return "PlaneVsAABB";
    case PairTest::PlaneVsOBB: return "PlaneVsOBB";
  }
  return "?";
}

// Each kind is built to fit the box from centre - half to centre + half, which lets one expected
// normal and depth serve many kind pairs. A sphere has a single radius and takes half.x, so give
// equal half extents wherever spheres take part.
std::shared_ptr<BoundingVolume> MakeVolume(VolumeKind kind, const glm::vec3& centre, const glm::vec3& half) {
  switch (kind) {
    case VolumeKind::Sphere: return std::make_shared<SphereVolume>(centre, half.x);
    case VolumeKind::AABB: return std::make_shared<AABBVolume>(centre - half, centre + half);
    // Zero rotation keeps the oriented box on the world axes, so it overlaps just as the AABB
    // does.
    case VolumeKind::OBB: return std::make_shared<OBBVolume>(AABB(centre - half, centre + half), glm::vec3(0.0f));
    case VolumeKind::ConvexPolygon: {
      auto polygon = std::make_shared<ConvexPolygonVolume>();
      polygon->SetMeshVertices(CubeVertices());
      polygon->SetHalfExtents(half);
      polygon->SetCenter(centre);
      return polygon;
    }
  }
  return nullptr;
}
}  // namespace

TEST(CollisionDispatch, VolumeKindsChooseTheirTest) {
  using K = VolumeKind;
  using T = PairTest;
  struct Case {
    K first, second;
    T test;
    bool swapped, flattened;
  };
  // The table is not symmetric. swapped marks a pair given in the opposite order to the test's
  // operands: Sphere against AABB runs AABBVsSphere swapped, AABB against Sphere runs it as it is.
  // A polygon has a test against an OBB, but an OBB against a polygon has none. Kind 9 lies
  // outside the four kinds and must give None.
  const Case cases[] = {
      {K::Sphere, K::Sphere, T::SphereVsSphere, false, false},
      {K::Sphere, K::AABB, T::AABBVsSphere, true, false},
      {K::Sphere, K::OBB, T::SphereVsOBB, false, false},
      {K::Sphere, K::ConvexPolygon, T::None, false, false},
      {K::AABB, K::Sphere, T::AABBVsSphere, false, false},
      {K::AABB, K::AABB, T::AABBVsAABB, false, false},
      {K::AABB, K::OBB, T::OBBVsOBB, false, false},
      {K::AABB, K::ConvexPolygon, T::AABBVsPolygon, false, true},
      {K::OBB, K::Sphere, T::SphereVsOBB, true, false},
      {K::OBB, K::AABB, T::OBBVsOBB, true, false},
      {K::OBB, K::OBB, T::OBBVsOBB, false, false},
      {K::OBB, K::ConvexPolygon, T::None, false, false},
      {K::ConvexPolygon, K::Sphere, T::None, false, false},
      {K::ConvexPolygon, K::AABB, T::PolygonVsAABB, false, true},
      {K::ConvexPolygon, K::OBB, T::PolygonVsOBB, false, true},
      {K::ConvexPolygon, K::ConvexPolygon, T::PolygonVsPolygon, false, true},
      {static_cast<K>(9), K::Sphere, T::None, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.first)) + " against " + std::to_string(static_cast<int>(c.second)));
    const PairDispatch chosen = ChooseVolumeTest(c.first, c.second);
    EXPECT_STREQ(TestName(chosen.test), TestName(c.test));
    EXPECT_EQ(chosen.swapped, c.swapped);
    EXPECT_EQ(chosen.flattened, c.flattened);
  }
}

TEST(CollisionDispatch, StaticShapeKindsChooseTheirTest) {
  struct Case {
    ShapeKind shape;
    VolumeKind volume;
    PairTest test;
  };
  const Case cases[] = {
      {ShapeKind::Plane, VolumeKind::Sphere, PairTest::PlaneVsSphere},
      {ShapeKind::Plane, VolumeKind::AABB, PairTest::PlaneVsAABB},
      {ShapeKind::Plane, VolumeKind::OBB, PairTest::PlaneVsOBB},
      {ShapeKind::Plane, VolumeKind::ConvexPolygon, PairTest::None},
      {ShapeKind::AABB, VolumeKind::Sphere, PairTest::AABBVsSphere},
      {ShapeKind::AABB, VolumeKind::AABB, PairTest::AABBVsAABB},
      {ShapeKind::AABB, VolumeKind::OBB, PairTest::OBBVsOBB},
      {ShapeKind::AABB, VolumeKind::ConvexPolygon, PairTest::None},
      {ShapeKind::Sphere, VolumeKind::Sphere, PairTest::None},
      {ShapeKind::Triangle, VolumeKind::AABB, PairTest::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ShapeKindName(c.shape)) + " against " + std::to_string(static_cast<int>(c.volume)));
    // Only the test is compared for shapes; swapped and flattened are not looked at here.
    EXPECT_STREQ(TestName(ChooseShapeTest(c.shape, c.volume).test), TestName(c.test));
  }
}

TEST(CollisionDispatch, OverlappingVolumesOfEveryKindPairGiveTheirOwnersNormals) {
  // A unit-sized first volume at the origin and a second one overlapping it from +x by 0.5: every pair with a
  // test touches with the first pushed toward -x and the second toward +x, whichever order the test takes.
  using K = VolumeKind;
  const K kinds[] = {K::Sphere, K::AABB, K::OBB, K::ConvexPolygon};
  for (K first : kinds) {
    for (K second : kinds) {
      SCOPED_TRACE(std::to_string(static_cast<int>(first)) + " against " + std::to_string(static_cast<int>(second)));
      // a spans -1 to 1 on x and b spans 0.5 to 2.5, hence the overlap of 0.5; for two spheres it
      // is 1 + 1 - 1.5.
      const auto a = MakeVolume(first, glm::vec3(0.0f), glm::vec3(1.0f));
      const auto b = MakeVolume(second, glm::vec3(1.5f, 0.0f, 0.0f), glm::vec3(1.0f));
      PairContact contact;
      const bool hit = TestVolumes(ViewOf(*a), ViewOf(*b), contact);
      // Of the 16 ordered pairs, sphere with polygon, polygon with sphere and OBB with polygon
      // have no test and must report no hit.
      const bool hasTest = ChooseVolumeTest(first, second).test != PairTest::None;
      EXPECT_EQ(hit, hasTest);
      if (!hit) continue;
      ExpectNear(contact.normalA, glm::vec3(-1.0f, 0.0f, 0.0f));
      ExpectNear(contact.normalB, glm::vec3(1.0f, 0.0f, 0.0f));
      EXPECT_NEAR(contact.depth, 0.5f, 1e-4f);
    }
  }
}

TEST(CollisionDispatch, BoxAgainstPolygonUsesTheBoxsOwnHeight) {
  // A box of half height 1 under a cube polygon whose bottom is 0.5 above the box's top: apart. A cube
  // scaled to twice the box's half height would reach into the polygon.
  const auto box = MakeVolume(VolumeKind::AABB, glm::vec3(0.0f), glm::vec3(1.0f));
  // The polygon spans y = 1.5 to 3.5 while the box ends at y = 1; with a half height of 2 the box
  // would reach y = 2 and hit. Both orders are tried because they choose different tests,
  // AABBVsPolygon and PolygonVsAABB.
  const auto polygon = MakeVolume(VolumeKind::ConvexPolygon, glm::vec3(0.0f, 2.5f, 0.0f), glm::vec3(1.0f));
  PairContact contact;
  EXPECT_FALSE(TestVolumes(ViewOf(*box), ViewOf(*polygon), contact));
  EXPECT_FALSE(TestVolumes(ViewOf(*polygon), ViewOf(*box), contact));
}

TEST(CollisionDispatch, PolygonNormalsAreFlattened) {
  const auto box = MakeVolume(VolumeKind::AABB, glm::vec3(0.0f), glm::vec3(1.0f));
  const auto polygon = std::make_shared<ConvexPolygonVolume>();
  polygon->SetMeshVertices(CubeVertices());
  // Shifted equally on x and y and turned 45 degrees about z, the cube meets the box with a
  // slanted side, so an unflattened normal could lean up or down. Once y is dropped, the rest must
  // be scaled back to length 1.
  polygon->SetCenter(glm::vec3(1.5f, 1.5f, 0.0f));
  polygon->SetRotation(glm::vec3(0.0f, 0.0f, 45.0f));
  PairContact contact;
  ASSERT_TRUE(TestVolumes(ViewOf(*polygon), ViewOf(*box), contact));
  EXPECT_EQ(contact.normalA.y, 0.0f);
  EXPECT_NEAR(contact.normalA.x * contact.normalA.x + contact.normalA.z * contact.normalA.z, 1.0f, 1e-4f);
  EXPECT_EQ(contact.normalB, -contact.normalA);
}

TEST(CollisionDispatch, DegenerateNormalsBecomeAFixedAxis) {
  // Both centres are at (2, 2, 2), so their difference has no direction and normalising it would
  // divide by zero. The depth is the sum of the radii, 1 + 0.5.
  SphereVolume a(glm::vec3(2.0f), 1.0f), b(glm::vec3(2.0f), 0.5f);
  PairContact contact;
  ASSERT_TRUE(TestVolumes(ViewOf(a), ViewOf(b), contact));
  EXPECT_EQ(contact.normalA, glm::vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(contact.normalB, glm::vec3(0.0f, -1.0f, 0.0f));
  EXPECT_FLOAT_EQ(contact.depth, 1.5f);

  // The normal is passed in with length sqrt(2) and the sphere's centre lies on the plane. The
  // volume must still get the plane's own unit normal, not the fixed y axis, and a depth of its
  // full radius.
  const Plane slope(glm::vec3(1.0f, 1.0f, 0.0f), 0.0f);
  SphereVolume onPlane(glm::vec3(0.0f), 1.0f);
  PairContact planeContact;
  ASSERT_TRUE(TestShapeAndVolume(slope, ViewOf(onPlane), planeContact));
  ExpectNear(planeContact.normalB, glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f)));
  EXPECT_FLOAT_EQ(planeContact.depth, 1.0f);
}
