#pragma once

#include <glm/vec3.hpp>

#include "Physics/BoundingVolume.h"
#include "Physics/Shape.h"

// Which narrow-phase test a pair of volume kinds or a static shape and a volume goes through, and running it.

// The collision tests a pair can be dispatched to.
enum class PairTest {
  None,
  SphereVsSphere,
  AABBVsSphere,
  SphereVsOBB,
  AABBVsAABB,
  OBBVsOBB,  // an AABB takes part as an oriented box of its own corners and no rotation
  AABBVsPolygon,
  PolygonVsAABB,
  PolygonVsOBB,
  PolygonVsPolygon,
  PlaneVsSphere,
  PlaneVsAABB,
  PlaneVsOBB,
};

// How a pair of volumes (first, second) is tested.
struct PairDispatch {
  PairTest test = PairTest::None;
  // The test takes the second volume as its first argument.
  bool swapped = false;
  // Polygon tests push only horizontally: both normals lose their y and are made unit length again.
  bool flattened = false;
};

// The test for a volume of kind first against one of kind second; spheres never meet polygons, and an oriented
// box meets a polygon only when the polygon comes first.
PairDispatch ChooseVolumeTest(VolumeKind first, VolumeKind second);
// The test for a static shape against a volume: planes and boxes meet spheres, boxes and oriented boxes.
PairDispatch ChooseShapeTest(ShapeKind shape, VolumeKind volume);

// One volume seen both as a BoundingVolume and as the Shape the tests take; shape is null when the volume's
// class does not match its kind, which gives no test.
struct VolumeView {
  const BoundingVolume* volume = nullptr;
  const Shape* shape = nullptr;
  VolumeKind kind = VolumeKind::Sphere;
};

// Makes the view of a volume, checking that its class is the one its kind names.
VolumeView ViewOf(const BoundingVolume& volume);

// What a test found for one pair; every field starts at zero for each pair, so a test that leaves an output
// unwritten gives a zero normal (no push) rather than another pair's value.
struct PairContact {
  glm::vec3 normalA{0.0f};
  glm::vec3 normalB{0.0f};
  glm::vec3 point{0.0f};
  float depth = 0.0f;
};

// Tests two volumes; normalA and normalB belong to a and b whatever order the test takes them in. Coincident
// sphere centres separate along a fixed axis (a up, b down) instead of giving NaN normals.
bool TestVolumes(const VolumeView& a, const VolumeView& b, PairContact& contact);
// Tests a static shape against a volume; normalB is the way the volume must move. A sphere centred on a plane
// leaves along the plane's normal.
bool TestShapeAndVolume(const Shape& shape, const VolumeView& volume, PairContact& contact);
