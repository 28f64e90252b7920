/*
 * Answers whether two collision volumes (or a point, ray or plane and a volume) meet, and with
 * which normals, contact point and depth. Most public tests first pass their inputs to the Fault
 * helpers; a fault is logged through Rejects and answered as no contact. Sound input goes on to an
 * unchecked helper working on world-space values, or on values carried into a box's own frame,
 * which fills a Contact. Finish then copies that Contact to the caller's optional outputs. The
 * sole state kept between calls is the map of fault counts, which ResetDegenerateInputReports
 * empties.
 */
#include "Physics/CollisionTests.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "Core/Log.h"

namespace {
// One absolute margin used for several quantities: signed distances, squared lengths and the
// components of cross products. As a squared length it stands for a length of about 0.00316, so
// changing it moves each of those limits by a different amount.
constexpr float kTolerance = 1e-5f;

// What a test found, before it is copied to the caller's outputs.
struct Contact {
  bool touching = false;
  // The has flags tell Finish which values were really computed. A touch may lack normals or a
  // point, and the caller's variable then keeps whatever it held before the call.
  bool hasNormals = false;
  glm::vec3 normalA{0.0f};
  glm::vec3 normalB{0.0f};
  bool hasPoint = false;
  glm::vec3 point{0.0f};
  bool hasDepth = false;
  float depth = 0.0f;
};

// Each output pointer may be null. Nothing is written on a miss, so a caller must test the result,
// or set its variables beforehand, before reading them.
bool Finish(const Contact& contact, glm::vec3* normalA, glm::vec3* normalB, glm::vec3* point, float* depth) {
  if (!contact.touching) return false;
  if (contact.hasNormals) {
    if (normalA) *normalA = contact.normalA;
    if (normalB) *normalB = contact.normalB;
  }
  if (contact.hasPoint && point) *point = contact.point;
  if (contact.hasDepth && depth) *depth = contact.depth;
  return true;
}

// --- Degenerate input ---------------------------------------------------------------------------------------

std::map<std::string, unsigned long long>& ReportCounts() {
  static std::map<std::string, unsigned long long> counts;
  return counts;
}

// Logs the first, second, fourth, eighth... report of the same fault, so a broken volume tested every frame
// stays visible without flooding the log.
void ReportDegenerate(const char* test, const char* fault) {
  // Test name and fault together form the key, so the same fault seen by two tests is counted
  // twice over, separately.
  std::string message = std::string(test) + ": " + fault + "; reported as no contact";
  const unsigned long long count = ++ReportCounts()[message];
  // A power of two has a single bit set, so count & (count - 1) is 0 for it: 4 & 3 = 0 is logged,
  // 6 & 5 = 4 is not.
  if ((count & (count - 1)) != 0) return;
  // The suffix is added after the lookup; added earlier, it would make each count a new key.
  if (count > 1) message += " (" + std::to_string(count) + " times)";
  Log::CoreWarn(message);
}

// Turns a Fault helper's answer into a yes or no. Callers chain these with ||, so evaluation stops
// at the first faulty input and one call logs at most one fault.
bool Rejects(const char* test, const char* fault) {
  if (fault == nullptr) return false;
  ReportDegenerate(test, fault);
  return true;
}

bool IsFinite(float value) { return std::isfinite(value); }
bool IsFinite(const glm::vec3& v) { return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z); }
bool IsFinite(const glm::mat4& m) {
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row)
      if (!IsFinite(m[column][row])) return false;
  return true;
}

// Like the other Fault helpers, returns null for usable input and otherwise a string literal,
// which nobody has to free.
const char* PointFault(const glm::vec3& p) { return IsFinite(p) ? nullptr : "a point with a NaN or infinite coordinate"; }

const char* PlaneFault(const Plane& plane) {
  if (!IsFinite(plane.normal) || !IsFinite(plane.distance)) return "a plane with a NaN or infinite number";
  // The comparison is on the squared length, so no square root is needed. ClosestPointOnPlane
  // applies the same limit and treats a failure as fatal, so a plane that passes here does not
  // stop the program there.
  if (!(glm::dot(plane.normal, plane.normal) > kTolerance)) return "a plane whose normal has no length";
  return nullptr;
}

const char* SphereFault(const Sphere& sphere) {
  if (!IsFinite(sphere.GetWorldCenter()) || !IsFinite(sphere.radius)) return "a sphere with a NaN or infinite number";
  if (!(sphere.radius > 0.0f)) return "a sphere with a radius of 0 or less";
  return nullptr;
}

const char* BoxBoundsFault(const glm::vec3& mn, const glm::vec3& mx) {
  // The NaN check has to come first: comparisons with NaN are false, so a NaN corner would slip
  // through the order check below.
  if (!IsFinite(mn) || !IsFinite(mx)) return "a box with a NaN or infinite corner";
  if (mx.x < mn.x || mx.y < mn.y || mx.z < mn.z) return "a box whose max lies below its min";
  // A flat box passes, since all three extents must vanish to be refused: (0,0,0) to (2,0,2) is
  // accepted, (1,1,1) to (1,1,1) is not.
  if (mx == mn) return "a box of zero size";
  return nullptr;
}

const char* BoxFault(const AABB& box) { return BoxBoundsFault(box.GetWorldMin(), box.GetWorldMax()); }

// Checks the corners before the rotation is applied, because min and max are ordered along the
// box's own axes and turning them could reverse that order.
const char* OrientedBoxFault(const OBB& obb) {
  if (!IsFinite(obb.rotation)) return "an oriented box with a NaN or infinite rotation";
  const glm::vec3 ownerPosition = obb.GetOwnerPosition();
  return BoxBoundsFault(obb.box.min + ownerPosition, obb.box.max + ownerPosition);
}

const char* PolygonFault(const ConvexPolygon& polygon) {
  // Counts points but does not look at their area; PolygonsAt refuses a polygon whose triangles
  // are all degenerate, once it has computed their normals.
  if (polygon.GetPoints().size() < 3) return "a polygon with fewer than three points";
  if (!IsFinite(polygon.GetOwnerPosition()) || !IsFinite(polygon.GetOwnerRotationMatrix()))
    return "a polygon whose owner placement has a NaN or infinite number";
  // The bounding sphere is fitted to every point, so a NaN or infinite point shows in it.
  const Sphere& sphere = polygon.GetBoundingSphere();
  if (!IsFinite(sphere.center) || !IsFinite(sphere.radius)) return "a polygon with a NaN or infinite point";
  return nullptr;
}

// A zero direction is accepted: RayVsAABB treats each such axis as parallel to the box's faces and
// reports a miss unless the origin is already inside.
const char* RayFault(const Ray& ray) {
  return IsFinite(ray.origin) && IsFinite(ray.direction) ? nullptr : "a ray with a NaN or infinite number";
}

// --- Unchecked tests on world-space values -----------------------------------------------------------------

PlaneSide SideOf(const glm::vec3& p, const Plane& plane) {
  // The plane passes through distance * normal. With a unit normal s is the signed distance,
  // positive on the side the normal points to; within the tolerance the point counts as on the
  // plane.
  const float s = glm::dot(p - plane.distance * plane.normal, plane.normal);
  if (std::fabs(s) > kTolerance) return s < 0.0f ? PlaneSide::Behind : PlaneSide::InFront;
  return PlaneSide::Touching;
}

bool IsInside(const glm::vec3& p, const glm::vec3& mn, const glm::vec3& mx) {
  // Faces are included, so a point exactly on the surface is inside.
  return mn.x <= p.x && p.x <= mx.x && mn.y <= p.y && p.y <= mx.y && mn.z <= p.z && p.z <= mx.z;
}

bool BoundsOverlap(const glm::vec3& mnA, const glm::vec3& mxA, const glm::vec3& mnB, const glm::vec3& mxB) {
  // Strict comparisons make boxes that just share a face overlap, with a depth of 0 in BoxesAt.
  return !(mnA.x > mxB.x || mxA.x < mnB.x || mnA.y > mxB.y || mxA.y < mnB.y || mnA.z > mxB.z || mxA.z < mnB.z);
}

glm::vec3 UnitAxis(int axis) {
  glm::vec3 u(0.0f);
  u[axis] = 1.0f;
  return u;
}

// Index of the largest of three values within the tolerance, ties resolved x before y before z.
int LargestAxis(const glm::vec3& values, float largest) {
  // Near ties go to the earlier axis, which keeps the choice steady under rounding: for (2,
  // 2.000005, 1) the result is 0, although y is slightly larger.
  if (std::fabs(largest - values.x) < kTolerance) return 0;
  if (std::fabs(largest - values.y) < kTolerance) return 1;
  return 2;
}

// On a touch the normal runs from the plane towards the sphere's centre, on whichever side that
// lies. For the plane y = 0, centre (0, 0.5, 0) and radius 1, the point is the origin, the normal
// (0, 1, 0) and the depth 1 - 0.5 = 0.5. On a miss the contact stays untouched and the result
// names the side.
PlaneSide PlaneVsSphereAt(const Plane& plane, const glm::vec3& c, float r, Contact& contact) {
  const float s = std::fabs(glm::dot(plane.normal, c) - plane.distance);
  if (s > r) return SideOf(c, plane);
  const glm::vec3 q = ClosestPointOnPlane(c, plane);
  const float distance = glm::length(c - q);
  contact.touching = true;
  contact.hasNormals = contact.hasPoint = contact.hasDepth = true;
  contact.normalA = (c - q) / distance;  // NaN when the centre lies on the plane; callers check
  contact.point = q;
  contact.depth = std::max(0.0f, r - distance);
  return PlaneSide::Touching;
}

PlaneSide PlaneVsBox(const Plane& plane, const AABB& box, Contact& contact) {
  const glm::vec3 n = plane.normal;
  const glm::vec3 c = box.GetWorldCenter();
  const float s = glm::dot(c, n) - plane.distance;
  const glm::vec3 e = box.GetWorldMax() - c;
  // The box's reach from its centre along the normal. Absolute values pick the farthest corner
  // without visiting all eight: half extents (1, 2, 1) and normal (0.6, 0.8, 0) give 0.6 + 1.6 =
  // 2.2.
  const float r = e.x * std::fabs(n.x) + e.y * std::fabs(n.y) + e.z * std::fabs(n.z);
  const PlaneSide side = SideOf(c, plane);
  if (std::fabs(s) > r) return side;

  const std::array<glm::vec3, 8> corners = box.GetCorners();
  // Looks for a corner across the plane from the centre. The last one in GetCorners order is kept
  // and supplies both point and depth; if no corner differs from the centre's side, corner 0
  // stands.
  int k = 0;
  for (int i = 0; i < 8; ++i)
    if (SideOf(corners[i], plane) != side) k = i;
  const glm::vec3 q = ClosestPointOnPlane(corners[k], plane);
  const glm::vec3 centreOnPlane = ClosestPointOnPlane(c, plane);
  const glm::vec3 unitNormal = n / glm::length(n);
  contact.touching = true;
  contact.hasNormals = contact.hasPoint = contact.hasDepth = true;
  contact.point = q;
  contact.depth = std::max(0.0f, glm::length(corners[k] - q));
  // Points from the plane to the box's centre, so it flips when the box is mostly behind; a centre
  // exactly on the plane keeps the plane's own direction.
  contact.normalA = glm::dot(c - centreOnPlane, n) >= 0.0f ? unitNormal : -unitNormal;
  return PlaneSide::Touching;
}

Contact SpheresAt(const glm::vec3& ca, float ra, const glm::vec3& cb, float rb) {
  Contact contact;
  const glm::vec3 between = cb - ca;
  const float distanceSquared = glm::dot(between, between);
  const float reach = ra + rb;
  // Comparing squares spares the root on a miss. Spheres that just graze count as touching.
  if (distanceSquared > reach * reach) return contact;
  const float distance = std::sqrt(distanceSquared);
  contact.touching = true;
  contact.hasNormals = contact.hasPoint = contact.hasDepth = true;
  contact.normalA = (ca - cb) / distance;  // NaN for coincident centres; callers check
  contact.normalB = (cb - ca) / distance;
  // Divides the line between the centres in the ratio of the radii. Radii 1 and 3 with centres 2
  // apart on x give 2 * 1 / 4 = 0.5 from a's centre, and a depth of 4 - 2 = 2.
  contact.point = ca + between * ra / reach;
  contact.depth = std::max(0.0f, reach - distance);
  return contact;
}

// Separates the boxes along the axis of least overlap. With a from (0,0,0) to (2,2,2) and b from
// (1.5,0.5,0) to (3.5,2.5,2), the centres differ by (1.5,0.5,0) and the overlaps are (0.5,1.5,2),
// so x is chosen, the depth is 0.5 and normalA is (-1,0,0).
Contact BoxesAt(const glm::vec3& mnA, const glm::vec3& mxA, const glm::vec3& mnB, const glm::vec3& mxB) {
  Contact contact;
  if (!BoundsOverlap(mnA, mxA, mnB, mxB)) return contact;
  const glm::vec3 ha = (mxA - mnA) * 0.5f;
  const glm::vec3 hb = (mxB - mnB) * 0.5f;
  const glm::vec3 d = (mnB + mxB) * 0.5f - (mnA + mxA) * 0.5f;
  const glm::vec3 overlap = ha + hb - glm::abs(d);
  const float least = std::min({overlap.x, overlap.y, overlap.z});
  int axis = 2;
  if (std::fabs(least - overlap.x) < kTolerance) axis = 0;
  else if (std::fabs(least - overlap.y) < kTolerance) axis = 1;

  const glm::vec3 u = UnitAxis(axis);
  contact.touching = true;
  contact.hasNormals = contact.hasDepth = true;
  // Each normal points away from the other box. With equal centres along the axis, a gets +u and b
  // gets -u, so the two stay opposite.
  contact.normalA = glm::dot(u, d) > 0.0f ? -u : u;
  contact.normalB = glm::dot(-u, d) < 0.0f ? u : -u;
  contact.depth = std::max(0.0f, overlap[axis]);

  // The contact point is the last corner of either box inside the other, b's corners after a's.
  for (const glm::vec3& corner : AABB(mnA, mxA).GetCorners()) {
    if (IsInside(corner, mnB, mxB)) {
      contact.hasPoint = true;
      contact.point = corner;
    }
  }
  for (const glm::vec3& corner : AABB(mnB, mxB).GetCorners()) {
    if (IsInside(corner, mnA, mxA)) {
      contact.hasPoint = true;
      contact.point = corner;
    }
  }
  // Boxes crossing like a plus sign have no corner inside each other; hasPoint is then still false
  // and the caller's point is not written.
  return contact;
}

// normalA belongs to the box, normalB to the sphere.
Contact BoxAndSphereAt(const glm::vec3& mn, const glm::vec3& mx, const glm::vec3& c, float r) {
  Contact contact;
  const glm::vec3 q = glm::clamp(c, mn, mx);
  const glm::vec3 outside = c - q;
  // A sphere that merely grazes the box is a miss here, unlike the sphere against sphere test,
  // where grazing touches.
  if (glm::dot(outside, outside) >= r * r) return contact;
  const glm::vec3 h = (mx - mn) * 0.5f;
  const glm::vec3 off = c - (mn + mx) * 0.5f;
  contact.touching = true;
  contact.hasDepth = contact.hasPoint = true;
  if (IsInside(c, mn, mx)) {
    const glm::vec3 magnitude = glm::abs(off);
    // The closest point equals the centre when the centre is inside, so no direction can come from
    // it. The axis along which the centre lies farthest from the box's centre is used instead.
    const int axis = LargestAxis(magnitude, std::max({magnitude.x, magnitude.y, magnitude.z}));
    const glm::vec3 u = UnitAxis(axis);
    contact.hasNormals = true;
    contact.normalA = -u;
    contact.normalB = u;
    // Distance to the face plus the whole radius, to bring the sphere fully out: half extent 2,
    // offset 1.5 and radius 1 give 0.5 + 1 = 1.5.
    contact.depth = std::max(0.0f, h[axis] - magnitude[axis] + r);
  } else {
    const float distance = glm::length(outside);
    // A centre this close to the surface gives no dependable direction, so the contact is reported
    // with a depth but without normals.
    if (distance > kTolerance) {
      contact.hasNormals = true;
      contact.normalB = outside / distance;
      contact.normalA = -contact.normalB;
    }
    contact.depth = std::max(0.0f, r - distance);
  }
  contact.point = q;
  // Matters for a centre inside the box, where u is the positive axis whatever the side. With an
  // offset of -1.5 on x, normalA turns from -x to +x and normalB from +x to -x, so the box is sent
  // away from the sphere.
  if (glm::dot(contact.normalA, off) > 0.0f) contact.normalA = -contact.normalA;
  if (glm::dot(contact.normalB, off) < 0.0f) contact.normalB = -contact.normalB;
  return contact;
}

// The separating-axis candidates of two boxes: up to six face normals each.
struct FaceAxes {
  std::array<glm::vec3, 12> axes;
  // Entries of axes at or beyond this count are unset and must not be read.
  size_t count = 0;
};

// Outward face normals of a box turned by rotation: faces -z, +x, -x, +z, +y, -y of its own frame. They come
// from the rotation, not from the corners, so a flat box (an edge of no length) keeps all six; for a box with
// volume they are the normals its faces' edges give.
std::array<glm::vec3, 6> FaceNormals(const glm::mat3& rotation) {
  const glm::vec3 x = glm::normalize(rotation[0]), y = glm::normalize(rotation[1]), z = glm::normalize(rotation[2]);
  return {-z, x, -x, z, y, -y};
}

void AppendFaceAxes(const glm::mat3& rotation, FaceAxes& faceAxes) {
  for (const glm::vec3& n : FaceNormals(rotation)) faceAxes.axes[faceAxes.count++] = n;
}

template <class Points>
void Project(const Points& points, const glm::vec3& u, float& lowest, float& highest) {
  // These start values are an inverted interval. With no points it stays inverted, and the
  // callers' separation check then finds the shapes apart.
  lowest = FLT_MAX;
  highest = -FLT_MAX;
  for (const glm::vec3& p : points) {
    const float along = glm::dot(u, p);
    lowest = std::min(lowest, along);
    highest = std::max(highest, along);
  }
}

// Distance a must move along +u to leave b, for intervals that overlap.
float PushAlong(float minA, float maxA, float minB, float maxB) {
  float o = 0.0f;
  if (minB < maxA) o = maxA - minB;
  // Has the last word for overlapping intervals. For a = 0..2 and b = 1..4, moving along +u takes
  // 4 - 0 = 4; on the opposite normal they become -2..0 and -4..-1, which takes -1 + 2 = 1. That
  // is why FaceNormals lists both directions of each axis.
  if (minA < maxB) o = maxB - minA;
  return o;
}

// Separating-axis test over the twelve face normals, a's first; products of edges are not among
// the axes. The axis with the shortest push gives normals and depth, and the corner of a lying
// lowest along it, the one reaching furthest into b, becomes the contact point.
Contact OrientedBoxesAt(const OBB& a, const OBB& b) {
  const std::array<glm::vec3, 8> ca = a.GetCorners(), cb = b.GetCorners();
  Contact contact;
  FaceAxes faceAxes;
  AppendFaceAxes(glm::mat3(a.GetRotationMatrix()), faceAxes);
  AppendFaceAxes(glm::mat3(b.GetRotationMatrix()), faceAxes);
  float best = FLT_MAX;
  for (size_t axis = 0; axis < faceAxes.count; ++axis) {
    const glm::vec3& u = faceAxes.axes[axis];
    float minA = FLT_MAX, maxA = -FLT_MAX;
    size_t lowestCorner = 0;
    for (size_t i = 0; i < ca.size(); ++i) {
      const float along = glm::dot(u, ca[i]);
      if (along < minA) {
        minA = along;
        lowestCorner = i;
      }
      maxA = std::max(maxA, along);
    }
    float minB = 0.0f, maxB = 0.0f;
    Project(cb, u, minB, maxB);
    // One separating axis settles the matter. A fresh Contact is returned because the local one
    // may already hold values from earlier axes.
    if (maxA < minB || maxB < minA) return Contact();
    const float o = PushAlong(minA, maxA, minB, maxB);
    // Strictly less, so on equal pushes the earlier axis wins and the order of the axes is part of
    // the result.
    if (o < best) {
      best = o;
      contact.hasNormals = contact.hasDepth = contact.hasPoint = true;
      contact.normalA = u;
      contact.normalB = -u;
      contact.depth = o;
      contact.point = ca[lowestCorner];
    }
  }
  contact.touching = true;
  return contact;
}

// A polygon placed in the world: its triangles give the axes, its distinct points the extents along them.
// A box gives its axes from its rotation instead, so that a flat one keeps them.
struct WorldPolygon {
  // Three consecutive points per triangle; empty for a box.
  std::vector<glm::vec3> triangles;
  std::vector<glm::vec3> distinct;
  // Its presence is what makes AppendAxes treat the shape as a box.
  std::optional<glm::mat3> boxRotation;
};

WorldPolygon PlacePolygon(const ConvexPolygon& polygon) {
  return {polygon.GetWorldPoints(), polygon.GetWorldDistinctPoints(), std::nullopt};
}

WorldPolygon PlaceBox(const std::array<glm::vec3, 8>& corners, const glm::mat3& rotation) {
  return {{}, std::vector<glm::vec3>(corners.begin(), corners.end()), rotation};
}

// The sphere around a box given by its corners.
Sphere SphereAround(const std::array<glm::vec3, 8>& corners, const glm::vec3& halfExtents) {
  glm::vec3 centre(0.0f);
  for (const glm::vec3& corner : corners) centre += corner;
  // The mean of eight corners is the centre, and half the diagonal is the radius: half extents (1,
  // 2, 2) give 3. Turning a box does not change that length, so this serves oriented boxes too.
  return Sphere(centre * 0.125f, glm::length(halfExtents));
}

bool SpheresApart(const Sphere& a, const Sphere& b) {
  // Reads center directly, so both spheres must already be in world space. Coincident centres make
  // NaN normals in SpheresAt, but nothing except the touching flag is used here.
  return !SpheresAt(a.center, a.radius, b.center, b.radius).touching;
}

// Appends the unit normal of every whole triangle with an area; returns how many it appended.
size_t AppendTriangleAxes(const std::vector<glm::vec3>& points, std::vector<glm::vec3>& axes) {
  const size_t before = axes.size();
  for (size_t i = 0; i + 2 < points.size(); i += 3) {
    const glm::vec3 n = glm::cross(points[i] - points[i + 2], points[i] - points[i + 1]);
    // The cross product's length is twice the area, so tiny triangles are dropped as well: legs of
    // 0.003 in a coordinate plane give 0.000009 and are skipped. A NaN normal fails these
    // comparisons and is appended, for PolygonsAt to pass over.
    if (std::fabs(n.x) < kTolerance && std::fabs(n.y) < kTolerance && std::fabs(n.z) < kTolerance) continue;
    axes.push_back(n / glm::length(n));
  }
  return axes.size() - before;
}

// The axes of a placed polygon; a box gives, for each of its twelve triangles (ConvexPolygon::BoxTriangles
// order, two per face), the axis that triangle's edges give when it has an area: its face's inward normal.
size_t AppendAxes(const WorldPolygon& polygon, std::vector<glm::vec3>& axes) {
  if (!polygon.boxRotation) return AppendTriangleAxes(polygon.triangles, axes);
  // The second copy of each normal cannot change the outcome, because an equal push does not
  // replace the best one.
  for (const glm::vec3& outward : FaceNormals(*polygon.boxRotation)) axes.insert(axes.end(), 2, -outward);
  return 12;
}

void BoundsOf(const std::vector<glm::vec3>& points, glm::vec3& mn, glm::vec3& mx) {
  // With no points the bounds stay inverted, and BoundsOverlap reports no overlap.
  mn = glm::vec3(FLT_MAX);
  mx = glm::vec3(-FLT_MAX);
  for (const glm::vec3& p : points) {
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
}

// The tests after the bounding-sphere rejection: the boxes around both point sets, then the separating axes.
Contact PolygonsAt(const char* test, const WorldPolygon& a, const WorldPolygon& b) {
  glm::vec3 mnA, mxA, mnB, mxB;
  BoundsOf(a.distinct, mnA, mxA);
  BoundsOf(b.distinct, mnB, mxB);
  if (!BoundsOverlap(mnA, mxA, mnB, mxB)) return Contact();

  std::vector<glm::vec3> axes;
  axes.reserve((a.triangles.size() + b.triangles.size()) / 3);
  // Both calls are made before the check, since each also appends its axes to the shared list, a's
  // ahead of b's.
  const bool aHasArea = AppendAxes(a, axes) > 0;
  const bool bHasArea = AppendAxes(b, axes) > 0;
  if (Rejects(test, aHasArea && bHasArea ? nullptr : "a polygon without a triangle of any area")) return Contact();

  Contact contact;
  float best = FLT_MAX;
  for (const glm::vec3& u : axes) {
    // Must be skipped: projections on a NaN axis are NaN, which std::min and std::max ignore here,
    // so both intervals would stay inverted and the pair would be reported as apart.
    if (std::isnan(u.x) || std::isnan(u.y) || std::isnan(u.z)) continue;
    float minA, maxA, minB, maxB;
    Project(a.distinct, u, minA, maxA);
    Project(b.distinct, u, minB, maxB);
    if (maxA < minB || maxB < minA) return Contact();
    const float o = PushAlong(minA, maxA, minB, maxB);
    if (o < best) {
      best = o;
      contact.hasNormals = contact.hasDepth = true;
      contact.normalA = u;
      contact.normalB = -u;
      contact.depth = std::max(0.0f, o);
    }
  }
  contact.touching = true;
  return contact;
}

// The frame of an oriented box: its owner's position, turned by its rotation.
glm::mat4 FrameOf(const OBB& obb) {
  return glm::translate(glm::mat4(1.0f), obb.GetOwnerPosition()) * obb.GetRotationMatrix();
}

// The inverse of a box frame, which is a rotation and a translation only.
glm::mat4 InverseOfFrame(const glm::mat4& frame) {
  // For a pure rotation the transpose is the inverse; going through mat3 drops the translation
  // first.
  const glm::mat4 unturn = glm::transpose(glm::mat4(glm::mat3(frame)));
  // Read right to left: the owner's position is taken off first, then the turn is undone, the
  // reverse of the order in FrameOf.
  return unturn * glm::translate(glm::mat4(1.0f), -glm::vec3(frame[3]));
}
}  // namespace

// --- Public tests ------------------------------------------------------------------------------------------------

PlaneSide PointVsPlane(const glm::vec3& point, const Plane& plane) {
  if (Rejects("PointVsPlane", PointFault(point)) || Rejects("PointVsPlane", PlaneFault(plane)))
    return PlaneSide::InFront;
  return SideOf(point, plane);
}

// Dividing by the squared length lets the normal have another length than 1. For normal (0, 2, 0)
// and distance 1 the plane passes through (0, 2, 0); the point (0, 5, 0) gives t = 6 / 4 = 1.5 and
// lands on (0, 2, 0).
glm::vec3 ClosestPointOnPlane(const glm::vec3& point, const Plane& plane) {
  const float lengthSquared = glm::dot(plane.normal, plane.normal);
  if (!(lengthSquared > kTolerance)) Log::Fatal("ClosestPointOnPlane: the plane normal has no length");
  const float t = glm::dot(point - plane.distance * plane.normal, plane.normal) / lengthSquared;
  return point - t * plane.normal;
}

int IsPointOutsideAABB(const glm::vec3& point, const AABB& box) {
  // 0 means inside or on the surface, 1 outside; the box is not checked for faults.
  return IsInside(point, box.GetWorldMin(), box.GetWorldMax()) ? 0 : 1;
}

// Clips the ray against the three pairs of faces and returns where it enters, as a multiple of
// direction, or -1 for a miss. A box from 1 to 3 on each axis, origin (0, 2, 2) and direction (2,
// 0, 0) give 0.5, which is a distance of 1.
float RayVsAABB(const Ray& ray, const AABB& box) {
  if (Rejects("RayVsAABB", RayFault(ray)) || Rejects("RayVsAABB", BoxFault(box))) return -1.0f;
  if (IsPointOutsideAABB(ray.origin, box) == 0) return 0.0f;
  const glm::vec3 mn = box.GetWorldMin();
  const glm::vec3 mx = box.GetWorldMax();
  float tmin = -FLT_MAX;
  float tmax = FLT_MAX;
  for (int i = 0; i < 3; ++i) {
    const float o = ray.origin[i];
    const float dir = ray.direction[i];
    if (std::fabs(dir) > kTolerance) {
      float t1 = (mn[i] - o) / dir;
      float t2 = (mx[i] - o) / dir;
      // A negative direction meets the max face first; the swap keeps t1 as the entry and t2 as
      // the exit.
      if (t1 > t2) std::swap(t1, t2);
      if (t1 > tmin) tmin = t1;
      if (t2 < tmax) tmax = t2;
      // Either the ray leaves one pair of faces before entering another, or the box lies wholly
      // behind the origin.
      if (tmin > tmax || tmax < 0.0f) return -1.0f;
    } else if (mn[i] > o || mx[i] < o) {
      return -1.0f;
    }
  }
  return tmin;
}

PlaneSide PlaneVsSphere(const Plane& plane, const Sphere& sphere, glm::vec3* normal, glm::vec3* point,
                        float* depth) {
  // InFront is also a regular answer, so the caller cannot tell a refused input from a miss by the
  // result alone.
  if (Rejects("PlaneVsSphere", PlaneFault(plane)) || Rejects("PlaneVsSphere", SphereFault(sphere)))
    return PlaneSide::InFront;
  Contact contact;
  const PlaneSide side = PlaneVsSphereAt(plane, sphere.GetWorldCenter(), sphere.radius, contact);
  Finish(contact, normal, nullptr, point, depth);
  return side;
}

PlaneSide PlaneVsAABB(const Plane& plane, const AABB& box, glm::vec3* normal, glm::vec3* point, float* depth) {
  if (Rejects("PlaneVsAABB", PlaneFault(plane)) || Rejects("PlaneVsAABB", BoxFault(box))) return PlaneSide::InFront;
  Contact contact;
  const PlaneSide side = PlaneVsBox(plane, box, contact);
  Finish(contact, normal, nullptr, point, depth);
  return side;
}

PlaneSide PlaneVsOBB(const Plane& plane, const OBB& obb, glm::vec3* normal, glm::vec3* point, float* depth) {
  if (Rejects("PlaneVsOBB", PlaneFault(plane)) || Rejects("PlaneVsOBB", OrientedBoxFault(obb)))
    return PlaneSide::InFront;
  // The plane is carried into the box's frame and tested against the unrotated box there.
  const glm::mat4 frame = FrameOf(obb);
  const glm::mat4 toFrame = InverseOfFrame(frame);
  // A w of 1 lets the point be moved and turned, while the 0 below turns the normal without moving
  // it. For an unturned box at (0, 5, 0) and the plane y = 4, the point becomes (0, -1, 0) and the
  // local distance -1.
  const glm::vec3 onPlane(toFrame * glm::vec4(plane.distance * plane.normal, 1.0f));
  const glm::vec3 turned(toFrame * glm::vec4(plane.normal, 0.0f));
  const glm::vec3 localNormal = turned / glm::length(turned);
  Plane localPlane;
  localPlane.normal = localNormal;
  localPlane.distance = glm::dot(onPlane, localNormal);

  Contact contact;
  const PlaneSide side = PlaneVsBox(localPlane, AABB(obb.box.min, obb.box.max), contact);
  if (contact.touching) {
    // Normal and point go back to world space; the depth needs no change because the frame keeps
    // lengths.
    contact.normalA = glm::normalize(glm::vec3(frame * glm::vec4(contact.normalA, 0.0f)));
    contact.point = glm::vec3(frame * glm::vec4(contact.point, 1.0f));
  }
  Finish(contact, normal, nullptr, point, depth);
  return side;
}

bool SphereVsSphere(const Sphere& a, const Sphere& b, glm::vec3* normalA, glm::vec3* normalB, glm::vec3* point,
                    float* depth) {
  if (Rejects("SphereVsSphere", SphereFault(a)) || Rejects("SphereVsSphere", SphereFault(b))) return false;
  return Finish(SpheresAt(a.GetWorldCenter(), a.radius, b.GetWorldCenter(), b.radius), normalA, normalB, point,
                depth);
}

bool AABBVsAABB(const AABB& a, const AABB& b, glm::vec3* normalA, glm::vec3* normalB, glm::vec3* point,
                float* depth) {
  if (Rejects("AABBVsAABB", BoxFault(a)) || Rejects("AABBVsAABB", BoxFault(b))) return false;
  return Finish(BoxesAt(a.GetWorldMin(), a.GetWorldMax(), b.GetWorldMin(), b.GetWorldMax()), normalA, normalB, point,
                depth);
}

bool AABBVsSphere(const AABB& box, const Sphere& sphere, glm::vec3* normalBox, glm::vec3* normalSphere,
                  glm::vec3* point, float* depth) {
  if (Rejects("AABBVsSphere", BoxFault(box)) || Rejects("AABBVsSphere", SphereFault(sphere))) return false;
  return Finish(BoxAndSphereAt(box.GetWorldMin(), box.GetWorldMax(), sphere.GetWorldCenter(), sphere.radius),
                normalBox, normalSphere, point, depth);
}

bool SphereVsOBB(const Sphere& sphere, const OBB& obb, glm::vec3* normalSphere, glm::vec3* normalObb,
                 glm::vec3* point, float* depth) {
  if (Rejects("SphereVsOBB", SphereFault(sphere)) || Rejects("SphereVsOBB", OrientedBoxFault(obb))) return false;
  // The sphere centre is carried into the box's frame, where the box is axis-aligned.
  const glm::mat4 frame = FrameOf(obb);
  const glm::vec3 localCenter(InverseOfFrame(frame) * glm::vec4(sphere.GetWorldCenter(), 1.0f));
  Contact contact = BoxAndSphereAt(obb.box.min, obb.box.max, localCenter, sphere.radius);
  contact.normalA = glm::vec3(frame * glm::vec4(contact.normalA, 0.0f));
  contact.normalB = glm::vec3(frame * glm::vec4(contact.normalB, 0.0f));
  contact.point = glm::vec3(frame * glm::vec4(contact.point, 1.0f));
  // The box's normal comes first here, since BoxAndSphereAt puts it in normalA, although this
  // function takes the sphere's output first.
  return Finish(contact, normalObb, normalSphere, point, depth);
}

bool OBBVsOBB(const OBB& a, const OBB& b, glm::vec3* normalA, glm::vec3* normalB, glm::vec3* point, float* depth) {
  if (Rejects("OBBVsOBB", OrientedBoxFault(a)) || Rejects("OBBVsOBB", OrientedBoxFault(b))) return false;
  return Finish(OrientedBoxesAt(a, b), normalA, normalB, point, depth);
}

bool PolygonVsPolygon(const ConvexPolygon& a, const ConvexPolygon& b, glm::vec3* normalA, glm::vec3* normalB,
                      glm::vec3*, float* depth) {
  const char* test = "PolygonVsPolygon";
  if (Rejects(test, PolygonFault(a)) || Rejects(test, PolygonFault(b))) return false;
  // A cheap rejection before the world point lists are built. The point parameter is unnamed
  // because the polygon tests compute no contact point; what the caller passes is left unwritten.
  if (SpheresApart(a.GetWorldBoundingSphere(), b.GetWorldBoundingSphere())) return false;
  return Finish(PolygonsAt(test, PlacePolygon(a), PlacePolygon(b)), normalA, normalB, nullptr, depth);
}

bool AABBVsPolygon(const AABB& box, const ConvexPolygon& polygon, glm::vec3* normalBox, glm::vec3* normalPolygon,
                   glm::vec3*, float* depth) {
  const char* test = "AABBVsPolygon";
  if (Rejects(test, BoxFault(box)) || Rejects(test, PolygonFault(polygon))) return false;
  const std::array<glm::vec3, 8> corners = box.GetCorners();
  if (SpheresApart(SphereAround(corners, box.GetHalfExtents()), polygon.GetWorldBoundingSphere())) return false;
  // An axis-aligned box is placed with the identity rotation, so its axes are the world's.
  return Finish(PolygonsAt(test, PlaceBox(corners, glm::mat3(1.0f)), PlacePolygon(polygon)), normalBox, normalPolygon,
                nullptr, depth);
}

bool PolygonVsAABB(const ConvexPolygon& polygon, const AABB& box, glm::vec3* normalPolygon, glm::vec3* normalBox,
                   glm::vec3*, float* depth) {
  const char* test = "PolygonVsAABB";
  if (Rejects(test, PolygonFault(polygon)) || Rejects(test, BoxFault(box))) return false;
  const std::array<glm::vec3, 8> corners = box.GetCorners();
  if (SpheresApart(polygon.GetWorldBoundingSphere(), SphereAround(corners, box.GetHalfExtents()))) return false;
  // The polygon goes in as a, so its axes are tried first; on equal pushes this may pick another
  // axis than AABBVsPolygon does for the same pair.
  return Finish(PolygonsAt(test, PlacePolygon(polygon), PlaceBox(corners, glm::mat3(1.0f))), normalPolygon, normalBox,
                nullptr, depth);
}

bool PolygonVsOBB(const ConvexPolygon& polygon, const OBB& obb, glm::vec3* normalPolygon, glm::vec3* normalObb,
                  glm::vec3*, float* depth) {
  const char* test = "PolygonVsOBB";
  if (Rejects(test, PolygonFault(polygon)) || Rejects(test, OrientedBoxFault(obb))) return false;
  const std::array<glm::vec3, 8> corners = obb.GetCorners();
  if (SpheresApart(polygon.GetWorldBoundingSphere(), SphereAround(corners, obb.GetHalfExtents()))) return false;
  const WorldPolygon box = PlaceBox(corners, glm::mat3(obb.GetRotationMatrix()));
  return Finish(PolygonsAt(test, PlacePolygon(polygon), box), normalPolygon, normalObb, nullptr, depth);
}

// After this the next report of each fault counts as the first and is logged again.
void ResetDegenerateInputReports() { ReportCounts().clear(); }
