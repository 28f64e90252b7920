/*
 * Picks the narrow-phase test for two volumes, or for a static shape and a volume, and runs it to
 * fill a PairContact. ViewOf comes first: it pairs a volume with its Shape and leaves the shape
 * null when class and kind disagree, and the unchecked casts here depend on that. TestVolumes
 * looks the pair up in a table, runs the test through Run and gets each normal back on the side it
 * belongs to. TestShapeAndVolume does its own smaller dispatch, with the shape as first argument.
 * No state is kept between calls.
 */
#include "Physics/CollisionDispatch.h"

#include <cmath>
#include <typeinfo>

#include "Physics/AABBVolume.h"
#include "Physics/CollisionTests.h"
#include "Physics/ConvexPolygonVolume.h"
#include "Physics/OBBVolume.h"
#include "Physics/SphereVolume.h"

namespace {
// The values of VolumeKind index the table below, so Sphere, AABB, OBB and ConvexPolygon must be 0
// to 3 in that order; a further kind needs a row and a column here and a case in ViewOf.
constexpr int kVolumeKinds = 4;
constexpr PairDispatch kNone{};

// Rows: the first volume's kind; columns: the second's (Sphere, AABB, OBB, ConvexPolygon).
constexpr PairDispatch kVolumeTable[kVolumeKinds][kVolumeKinds] = {
    {{PairTest::SphereVsSphere, false, false}, {PairTest::AABBVsSphere, true, false},
     {PairTest::SphereVsOBB, false, false}, kNone},
    {{PairTest::AABBVsSphere, false, false}, {PairTest::AABBVsAABB, false, false}, {PairTest::OBBVsOBB, false, false},
     {PairTest::AABBVsPolygon, false, true}},
    {{PairTest::SphereVsOBB, true, false}, {PairTest::OBBVsOBB, true, false}, {PairTest::OBBVsOBB, false, false},
     kNone},
    {kNone, {PairTest::PolygonVsAABB, false, true}, {PairTest::PolygonVsOBB, false, true},
     {PairTest::PolygonVsPolygon, false, true}},
};

// Keeps a value outside the enumerators from indexing past the ends of the table.
bool IsVolumeKind(VolumeKind kind) {
  const int value = static_cast<int>(kind);
  return value >= 0 && value < kVolumeKinds;
}

bool HasNaN(const glm::vec3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

// Drops y and rescales to unit length: (0.6, 0.8, 0) has horizontal length 0.6 and becomes (1, 0,
// 0). The contact's depth is not adjusted to match.
glm::vec3 Flatten(const glm::vec3& n) {
  // A vertical normal becomes NaN here, which the response recognises and does not push along.
  return glm::vec3(n.x, 0.0f, n.z) / std::sqrt(n.x * n.x + n.z * n.z);
}

// These casts check nothing, so shape must be non-null and really of the class named; TestVolumes
// and TestShapeAndVolume turn null shapes away first.
const Sphere& AsSphere(const VolumeView& view) { return static_cast<const Sphere&>(*view.shape); }
const AABB& AsAABB(const VolumeView& view) { return static_cast<const AABB&>(*view.shape); }
const OBB& AsOBB(const VolumeView& view) { return static_cast<const OBB&>(*view.shape); }
const ConvexPolygon& AsPolygon(const VolumeView& view) { return static_cast<const ConvexPolygon&>(*view.shape); }

// The volume as the shape class its kind names, or null. The volume classes themselves are matched by their
// type alone: a cross cast is costly, and the pass views every volume in every frame.
template <class ShapeClass, class VolumeClass>
const Shape* ShapeOf(const BoundingVolume& volume) {
  // An exact type match proves the downcast to VolumeClass, so no run-time search of the class
  // hierarchy is needed.
  if (typeid(volume) == typeid(VolumeClass))
    return static_cast<const ShapeClass*>(static_cast<const VolumeClass*>(&volume));
  // A class derived from VolumeClass still finds its shape here; a volume that is no ShapeClass
  // gives null.
  return dynamic_cast<const ShapeClass*>(&volume);
}

// A box volume as an oriented box: its world corners, no rotation.
OBB BoxOf(const AABB& box) { return OBB(AABB(box.GetWorldMin(), box.GetWorldMax()), glm::vec3(0.0f)); }

// Two oriented volumes, where an AABB takes part as the box of its corners (the volumes themselves are not
// copied: a copy would lose its owner's placement).
bool OrientedBoxes(const VolumeView& first, const VolumeView& second, glm::vec3& n1, glm::vec3& n2, PairContact& c) {
  // The converted box keeps its place in the argument order, so n1 still belongs to first and n2
  // to second.
  if (first.kind == VolumeKind::AABB)
    return OBBVsOBB(BoxOf(AsAABB(first)), AsOBB(second), &n1, &n2, &c.point, &c.depth);
  if (second.kind == VolumeKind::AABB)
    return OBBVsOBB(AsOBB(first), BoxOf(AsAABB(second)), &n1, &n2, &c.point, &c.depth);
  return OBBVsOBB(AsOBB(first), AsOBB(second), &n1, &n2, &c.point, &c.depth);
}

// Runs the test with first and second as its arguments, writing first's normal to n1 and second's to n2.
bool Run(PairTest test, const VolumeView& first, const VolumeView& second, glm::vec3& n1, glm::vec3& n2,
         PairContact& c) {
  // The casts in each case rely on the dispatch entry having put the volumes in the order the test
  // expects.
  switch (test) {
    case PairTest::SphereVsSphere: {
      const bool hit = SphereVsSphere(AsSphere(first), AsSphere(second), &n1, &n2, &c.point, &c.depth);
      // One NaN normal is enough to replace both, so the two spheres still part in opposite
      // directions.
      if (hit && (HasNaN(n1) || HasNaN(n2))) {
        // Coincident centres give no direction of their own.
        n1 = glm::vec3(0.0f, 1.0f, 0.0f);
        n2 = glm::vec3(0.0f, -1.0f, 0.0f);
      }
      return hit;
    }
    case PairTest::AABBVsSphere:
      return AABBVsSphere(AsAABB(first), AsSphere(second), &n1, &n2, &c.point, &c.depth);
    case PairTest::SphereVsOBB:
      return SphereVsOBB(AsSphere(first), AsOBB(second), &n1, &n2, &c.point, &c.depth);
    case PairTest::AABBVsAABB:
      return AABBVsAABB(AsAABB(first), AsAABB(second), &n1, &n2, &c.point, &c.depth);
    case PairTest::OBBVsOBB:
      return OrientedBoxes(first, second, n1, n2, c);
    case PairTest::AABBVsPolygon:
      return AABBVsPolygon(AsAABB(first), AsPolygon(second), &n1, &n2, &c.point, &c.depth);
    case PairTest::PolygonVsAABB:
      return PolygonVsAABB(AsPolygon(first), AsAABB(second), &n1, &n2, &c.point, &c.depth);
    case PairTest::PolygonVsOBB:
      return PolygonVsOBB(AsPolygon(first), AsOBB(second), &n1, &n2, &c.point, &c.depth);
    case PairTest::PolygonVsPolygon:
      return PolygonVsPolygon(AsPolygon(first), AsPolygon(second), &n1, &n2, &c.point, &c.depth);
    // None ends here, and so do the plane tests, which TestShapeAndVolume runs itself.
    default:
      return false;
  }
}
}  // namespace

PairDispatch ChooseVolumeTest(VolumeKind first, VolumeKind second) {
  if (!IsVolumeKind(first) || !IsVolumeKind(second)) return kNone;
  // Sphere against AABB reads row 0, column 1: AABBVsSphere with swapped set, because that test
  // takes the box first.
  return kVolumeTable[static_cast<int>(first)][static_cast<int>(second)];
}

// The shape is the first argument of each test chosen here, so swapped and flattened stay false
// and TestShapeAndVolume does not look at them.
PairDispatch ChooseShapeTest(ShapeKind shape, VolumeKind volume) {
  if (shape == ShapeKind::Plane) {
    switch (volume) {
      case VolumeKind::Sphere: return {PairTest::PlaneVsSphere, false, false};
      case VolumeKind::AABB: return {PairTest::PlaneVsAABB, false, false};
      case VolumeKind::OBB: return {PairTest::PlaneVsOBB, false, false};
      default: return kNone;
    }
  }
  if (shape == ShapeKind::AABB) {
    switch (volume) {
      case VolumeKind::Sphere: return {PairTest::AABBVsSphere, false, false};
      case VolumeKind::AABB: return {PairTest::AABBVsAABB, false, false};
      case VolumeKind::OBB: return {PairTest::OBBVsOBB, false, false};
      default: return kNone;
    }
  }
  return kNone;
}

// The view only points at the volume, which must outlive it. The kind is filled in even when the
// class does not match, so a null shape is the sign of a mismatch.
VolumeView ViewOf(const BoundingVolume& volume) {
  VolumeView view;
  view.volume = &volume;
  view.kind = volume.volumeKind;
  // A kind without a case leaves shape null, which the tests answer with no contact.
  switch (volume.volumeKind) {
    case VolumeKind::Sphere: view.shape = ShapeOf<Sphere, SphereVolume>(volume); break;
    case VolumeKind::AABB: view.shape = ShapeOf<AABB, AABBVolume>(volume); break;
    case VolumeKind::OBB: view.shape = ShapeOf<OBB, OBBVolume>(volume); break;
    case VolumeKind::ConvexPolygon: view.shape = ShapeOf<ConvexPolygon, ConvexPolygonVolume>(volume); break;
  }
  return view;
}

bool TestVolumes(const VolumeView& a, const VolumeView& b, PairContact& contact) {
  if (!a.shape || !b.shape) return false;
  const PairDispatch dispatch = ChooseVolumeTest(a.kind, b.kind);
  // Volumes and normal outputs are exchanged together: for a sphere a and a box b, Run gets the
  // box first and writes its normal to normalB, so the caller sees its own order.
  const bool hit = dispatch.swapped ? Run(dispatch.test, b, a, contact.normalB, contact.normalA, contact)
                                    : Run(dispatch.test, a, b, contact.normalA, contact.normalB, contact);
  if (hit && dispatch.flattened) {
    contact.normalA = Flatten(contact.normalA);
    contact.normalB = Flatten(contact.normalB);
  }
  return hit;
}

bool TestShapeAndVolume(const Shape& shape, const VolumeView& volume, PairContact& contact) {
  if (!volume.shape) return false;
  const PairDispatch dispatch = ChooseShapeTest(shape.kind, volume.kind);
  // The volume's normal goes to normalB in every test; the plane tests give none for the plane, so
  // normalA keeps the value the caller passed in.
  glm::vec3& n = contact.normalB;
  switch (dispatch.test) {
    case PairTest::PlaneVsSphere: {
      const auto& plane = static_cast<const Plane&>(shape);
      // Only Touching counts as a contact; any other answer from a plane test is a miss.
      const bool hit = PlaneVsSphere(plane, AsSphere(volume), &n, &contact.point, &contact.depth) ==
                       PlaneSide::Touching;
      // A centre on the plane gives no direction of its own: leave to the front.
      if (hit && HasNaN(n)) n = plane.normal;
      return hit;
    }
    case PairTest::PlaneVsAABB:
      return PlaneVsAABB(static_cast<const Plane&>(shape), AsAABB(volume), &n, &contact.point, &contact.depth) ==
             PlaneSide::Touching;
    case PairTest::PlaneVsOBB:
      return PlaneVsOBB(static_cast<const Plane&>(shape), AsOBB(volume), &n, &contact.point, &contact.depth) ==
             PlaneSide::Touching;
    case PairTest::AABBVsSphere:
      return AABBVsSphere(static_cast<const AABB&>(shape), AsSphere(volume), &contact.normalA, &n, &contact.point,
                          &contact.depth);
    case PairTest::AABBVsAABB:
      return AABBVsAABB(static_cast<const AABB&>(shape), AsAABB(volume), &contact.normalA, &n, &contact.point,
                        &contact.depth);
    case PairTest::OBBVsOBB:
      return OBBVsOBB(BoxOf(static_cast<const AABB&>(shape)), AsOBB(volume), &contact.normalA, &n, &contact.point,
                      &contact.depth);
    default:
      return false;
  }
}
