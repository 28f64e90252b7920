/*
 * Turns a triangle list into a placed convex volume and answers geometry queries about it. The
 * mesh vertices, position, rotation and scale are the source data; Rebuild derives the points, the
 * distinct points and the bounding sphere from them, and the setters end by calling it. The world
 * getters apply the owner's rotation and position at call time, so a moving owner needs no
 * rebuild.
 */
#include "Physics/ConvexPolygon.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "Physics/OBB.h"

ConvexPolygon::ConvexPolygon() : VolumeShape(ShapeKind::ConvexPolygon) {}

// Rebuild reads only this class's own fields and no owner data, so it can run here before a
// derived class is constructed.
ConvexPolygon::ConvexPolygon(std::vector<glm::vec3> meshVertices, const glm::vec3& polygonScale,
                             const glm::vec3& polygonPosition)
    : VolumeShape(ShapeKind::ConvexPolygon),
      m_meshVertices(std::move(meshVertices)),
      m_position(polygonPosition),
      m_scale(polygonScale) {
  Rebuild();
}

// The indices work as if bit 0 picks the +x side, bit 1 +y and bit 2 +z, so the +x face uses 1, 3,
// 5 and 7. The winding fixes the normal: for unit corners, c[0], c[2], c[3] has edges (0, 1, 0)
// and (1, 1, 0), whose cross product is (0, 0, -1), outward.
std::vector<glm::vec3> ConvexPolygon::BoxTriangles(const std::array<glm::vec3, 8>& c) {
  // Faces -z, +x, -x, +z, +y, -y, two triangles each, wound counter-clockwise seen from outside.
  return {c[0], c[2], c[3], c[0], c[3], c[1],  // -z
          c[1], c[3], c[7], c[1], c[7], c[5],  // +x
          c[0], c[4], c[6], c[0], c[6], c[2],  // -x
          c[4], c[5], c[7], c[4], c[7], c[6],  // +z
          c[2], c[6], c[7], c[2], c[7], c[3],  // +y
          c[0], c[1], c[5], c[0], c[5], c[4]};  // -y
}

void ConvexPolygon::SetMeshVertices(std::vector<glm::vec3> meshVertices) {
  m_meshVertices = std::move(meshVertices);
  Rebuild();
}

void ConvexPolygon::SetRotation(const glm::vec3& eulerDegrees) {
  m_rotation = eulerDegrees;
  Rebuild();
}

void ConvexPolygon::Translate(const glm::vec3& d) {
  m_position += d;
  Rebuild();
}

glm::vec3 ConvexPolygon::GetWorldCenter() const { return m_position + GetOwnerPosition(); }

glm::vec3 ConvexPolygon::GetCenter() const { return m_position; }

// The change is additive: scale 1 with v 0.5 becomes 1.5, and a zero v leaves the size alone.
void ConvexPolygon::Scale(const glm::vec3& v) {
  m_scale += v;
  Rebuild();
}

glm::vec3 ConvexPolygon::GetHalfExtents() const { return m_scale; }

void ConvexPolygon::SetCenter(const glm::vec3& c) {
  m_position = c;
  Rebuild();
}

void ConvexPolygon::SetHalfExtents(const glm::vec3& h) {
  m_scale = h;
  Rebuild();
}

float ConvexPolygon::GetVolume() const { return 0.0f; }

namespace {
std::vector<glm::vec3> PlaceAll(const std::vector<glm::vec3>& points, const glm::mat4& placement) {
  std::vector<glm::vec3> world;
  world.reserve(points.size());
  for (const glm::vec3& p : points) world.push_back(glm::vec3(placement * glm::vec4(p, 1.0f)));
  return world;
}
}  // namespace

std::vector<glm::vec3> ConvexPolygon::GetWorldPoints() const {
  return PlaceAll(m_points, glm::translate(glm::mat4(1.0f), GetOwnerPosition()) * GetOwnerRotationMatrix());
}

std::vector<glm::vec3> ConvexPolygon::GetWorldDistinctPoints() const {
  return PlaceAll(m_distinctPoints, glm::translate(glm::mat4(1.0f), GetOwnerPosition()) * GetOwnerRotationMatrix());
}

// The centre turns with the owner, but the radius is kept because a rotation preserves lengths.
Sphere ConvexPolygon::GetWorldBoundingSphere() const {
  const glm::vec3 turned(GetOwnerRotationMatrix() * glm::vec4(m_boundingSphere.center, 1.0f));
  return Sphere(turned + GetOwnerPosition(), m_boundingSphere.radius);
}

void ConvexPolygon::Rebuild() {
  // Applied right to left: scale, then rotation, then position. Scaling first keeps the scale on
  // the mesh's own axes, and adding the position last keeps it from being turned or scaled.
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), m_position) * OBB::RotationFromEuler(m_rotation) *
                      glm::scale(glm::mat4(1.0f), m_scale);
  m_points.clear();
  m_points.reserve(m_meshVertices.size());
  for (const glm::vec3& v : m_meshVertices) m_points.push_back(glm::vec3(m * glm::vec4(v, 1.0f)));
  m_distinctPoints = m_points;
  const auto byCoordinates = [](const glm::vec3& l, const glm::vec3& r) {
    return std::tie(l.x, l.y, l.z) < std::tie(r.x, r.y, r.z);
  };
  // std::unique drops only neighbouring equals, so the sort must come first. Equality is exact: a
  // box's 36 triangle points shrink to 8, while corners differing by a rounding error both stay.
  std::sort(m_distinctPoints.begin(), m_distinctPoints.end(), byCoordinates);
  m_distinctPoints.erase(std::unique(m_distinctPoints.begin(), m_distinctPoints.end()), m_distinctPoints.end());
  // A polygon without vertices keeps an empty sphere instead of asking the fit to warn.
  m_boundingSphere = m_meshVertices.empty() ? Sphere() : Sphere(m_meshVertices, m);
}
