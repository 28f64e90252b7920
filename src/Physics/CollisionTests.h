#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "Physics/AABB.h"
#include "Physics/ConvexPolygon.h"
#include "Physics/OBB.h"
#include "Physics/Plane.h"
#include "Physics/Ray.h"
#include "Physics/Sphere.h"

// The narrow-phase tests between shapes, in world space (volumes add their owner's placement).
//
// Output contract: every output is a pointer that may be null; a test writes only the outputs that are not null
// and only when it reports a contact (a rejection writes nothing, except OBBVsOBB, whose earlier axes may have
// written before a later axis separates). normalA and normalB are unit vectors pointing the way their own shape
// must move to separate; point is a world contact point; depth is how far to move, never negative.
//
// Degenerate input (a NaN or infinite number, a sphere of radius 0 or less, a box with a negative extent or no
// extent at all, a polygon with fewer than three points or without a triangle of any area, a plane whose normal
// has no length) is reported through the log and gives no contact. Coincident sphere centres and a sphere centre
// on a plane are contacts with NaN normals, which callers check for.

// Where a point or a shape lies against a plane.
enum class PlaneSide : std::int32_t {
  InFront = 0,   // wholly on the side the normal points to
  Behind = 1,    // wholly on the other side
  Touching = 2,  // touching or crossing the plane (a point within 1e-5 of it)
};

// Side of the plane the point is on.
PlaneSide PointVsPlane(const glm::vec3& point, const Plane& plane);
// The point of the plane closest to point; a plane normal of squared length 1e-5 or less is a fatal check.
glm::vec3 ClosestPointOnPlane(const glm::vec3& point, const Plane& plane);
// 1 when the point is outside the box's world bounds (bounds inclusive; NaN counts as outside), else 0.
int IsPointOutsideAABB(const glm::vec3& point, const AABB& box);
// Ray parameter of the entry into the box: -1 for a miss, 0 when the origin is inside or on the box.
float RayVsAABB(const Ray& ray, const AABB& box);

// Plane against a sphere: Touching when they meet; normal is then the way the sphere must move.
PlaneSide PlaneVsSphere(const Plane& plane, const Sphere& sphere, glm::vec3* normal = nullptr,
                        glm::vec3* point = nullptr, float* depth = nullptr);
// Plane against a box: Touching when they meet; normal points to the side of the box centre.
PlaneSide PlaneVsAABB(const Plane& plane, const AABB& box, glm::vec3* normal = nullptr, glm::vec3* point = nullptr,
                      float* depth = nullptr);
// PlaneVsAABB in the frame of the oriented box (its owner's position, turned by its rotation).
PlaneSide PlaneVsOBB(const Plane& plane, const OBB& obb, glm::vec3* normal = nullptr, glm::vec3* point = nullptr,
                     float* depth = nullptr);

// Spheres that just touch collide.
bool SphereVsSphere(const Sphere& a, const Sphere& b, glm::vec3* normalA = nullptr, glm::vec3* normalB = nullptr,
                    glm::vec3* point = nullptr, float* depth = nullptr);
// Boxes that just touch collide; the push is along the axis of least overlap (ties x, then y, then z).
bool AABBVsAABB(const AABB& a, const AABB& b, glm::vec3* normalA = nullptr, glm::vec3* normalB = nullptr,
                glm::vec3* point = nullptr, float* depth = nullptr);
// A sphere that only touches the box does not collide; a centre inside the box leaves along its largest offset.
bool AABBVsSphere(const AABB& box, const Sphere& sphere, glm::vec3* normalBox = nullptr,
                  glm::vec3* normalSphere = nullptr, glm::vec3* point = nullptr, float* depth = nullptr);
// AABBVsSphere in the frame of the oriented box.
bool SphereVsOBB(const Sphere& sphere, const OBB& obb, glm::vec3* normalSphere = nullptr,
                 glm::vec3* normalObb = nullptr, glm::vec3* point = nullptr, float* depth = nullptr);
// Separating axes over the face normals of both boxes (no edge-against-edge axes).
bool OBBVsOBB(const OBB& a, const OBB& b, glm::vec3* normalA = nullptr, glm::vec3* normalB = nullptr,
              glm::vec3* point = nullptr, float* depth = nullptr);
// Bounding-sphere and box rejections, then separating axes over the triangle normals of both; point is never
// written.
bool PolygonVsPolygon(const ConvexPolygon& a, const ConvexPolygon& b, glm::vec3* normalA = nullptr,
                      glm::vec3* normalB = nullptr, glm::vec3* point = nullptr, float* depth = nullptr);
// PolygonVsPolygon with the box as a polygon of its own size and its world axes (box triangles come first).
bool AABBVsPolygon(const AABB& box, const ConvexPolygon& polygon, glm::vec3* normalBox = nullptr,
                   glm::vec3* normalPolygon = nullptr, glm::vec3* point = nullptr, float* depth = nullptr);
// PolygonVsPolygon against the box as a polygon of its own size (polygon triangles come first).
bool PolygonVsAABB(const ConvexPolygon& polygon, const AABB& box, glm::vec3* normalPolygon = nullptr,
                   glm::vec3* normalBox = nullptr, glm::vec3* point = nullptr, float* depth = nullptr);
// PolygonVsPolygon against the oriented box as a polygon of its own size and rotation.
bool PolygonVsOBB(const ConvexPolygon& polygon, const OBB& obb, glm::vec3* normalPolygon = nullptr,
                  glm::vec3* normalObb = nullptr, glm::vec3* point = nullptr, float* depth = nullptr);

// Forgets which degenerate inputs were reported, so that the next one of each kind is logged again
// (repeats of one kind are logged at the 1st, 2nd, 4th, 8th... occurrence to keep a broken volume from
// flooding the log at every frame).
void ResetDegenerateInputReports();
