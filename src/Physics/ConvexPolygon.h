#pragma once

#include <array>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Physics/Sphere.h"
#include "Physics/VolumeShape.h"

// A convex volume made of a mesh's triangles (each three consecutive points form one), placed by its own
// position, rotation and scale inside the owner frame. The points never hold the owner's rotation: it is
// applied once, when a point is placed in the world (owner position + owner rotation * point).
// Every setter changes its field and rebuilds the points and the bounding sphere from the mesh vertices,
// so the points, the sphere and the saved fields always describe the same volume.
class ConvexPolygon : public VolumeShape {
 public:
  // No vertices, position (0, 0, 0), scale (1, 1, 1), no rotation.
  ConvexPolygon();
  // Builds the volume from a mesh's vertex positions (all sub-meshes in order) at the given scale and position.
  ConvexPolygon(std::vector<glm::vec3> meshVertices, const glm::vec3& polygonScale, const glm::vec3& polygonPosition);

  // The 36 points of the 12 triangles of a box given by its corners in AABB::GetCorners order.
  static std::vector<glm::vec3> BoxTriangles(const std::array<glm::vec3, 8>& corners);

  // Replaces the mesh vertices and rebuilds.
  void SetMeshVertices(std::vector<glm::vec3> meshVertices);
  // Sets the Euler rotation in degrees (composed as Ry * Rz * Rx) and rebuilds.
  void SetRotation(const glm::vec3& eulerDegrees);

  // Moves the polygon by d in the owner frame.
  void Translate(const glm::vec3& d);
  // Position plus the owner's position (the owner's rotation is not applied).
  glm::vec3 GetWorldCenter() const;
  // Position in the owner frame.
  glm::vec3 GetCenter() const;
  // Adds v to the scale.
  void Scale(const glm::vec3& v);
  // The scale.
  glm::vec3 GetHalfExtents() const;
  // Sets the position in the owner frame.
  void SetCenter(const glm::vec3& c);
  // Sets the scale.
  void SetHalfExtents(const glm::vec3& h);
  // Always 0: a polygon has no volume for buoyancy.
  float GetVolume() const;

  // The mesh vertices the points are built from.
  const std::vector<glm::vec3>& GetMeshVertices() const { return m_meshVertices; }
  // Position in the owner frame.
  const glm::vec3& GetPosition() const { return m_position; }
  // Scale per axis.
  const glm::vec3& GetScale() const { return m_scale; }
  // Euler rotation in degrees.
  const glm::vec3& GetRotation() const { return m_rotation; }
  // The transformed vertices in the owner frame (without the owner's rotation).
  const std::vector<glm::vec3>& GetPoints() const { return m_points; }
  // Each distinct point once (a mesh lists shared corners in every triangle); enough for extents along an axis.
  const std::vector<glm::vec3>& GetDistinctPoints() const { return m_distinctPoints; }
  // Sphere fitted to the points, in the frame of the points.
  const Sphere& GetBoundingSphere() const { return m_boundingSphere; }

  // Every point placed in the world: owner position + owner rotation * point.
  std::vector<glm::vec3> GetWorldPoints() const;
  // The distinct points placed in the world the same way.
  std::vector<glm::vec3> GetWorldDistinctPoints() const;
  // The bounding sphere placed in the world the same way, without owner.
  Sphere GetWorldBoundingSphere() const;

 private:
  void Rebuild();

  std::vector<glm::vec3> m_meshVertices;
  glm::vec3 m_position{0.0f};
  glm::vec3 m_scale{1.0f};
  glm::vec3 m_rotation{0.0f};
  std::vector<glm::vec3> m_points;
  std::vector<glm::vec3> m_distinctPoints;
  Sphere m_boundingSphere;
};
