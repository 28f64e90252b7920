#pragma once

#include <string>

#include "Physics/BoundingVolume.h"
#include "Physics/ConvexPolygon.h"

// A convex collision volume built from a mesh file, stored as "ConvexPolygon" with the keys "position",
// "rotation", "scale" and "meshname". It turns with its owner when placed in the world.
class ConvexPolygonVolume : public ConvexPolygon, public BoundingVolume {
 public:
  // No mesh, position (0, 0, 0), scale (1, 1, 1), no rotation, no owner.
  ConvexPolygonVolume();
  // Built from the "Mesh" resource at meshName (loaded on first use) at the given scale and position.
  ConvexPolygonVolume(const std::string& meshName, const glm::vec3& polygonScale, const glm::vec3& polygonPosition,
                      GameObject* volumeOwner);

  // Takes the "Mesh" resource at meshName and rebuilds; a name that gives no mesh leaves no points.
  void SetMesh(const std::string& meshName);
  // The name the mesh was asked for, which is what a save stores.
  const std::string& GetMeshName() const { return m_meshName; }

  // A copy with the same placement and mesh owned by newOwner.
  std::shared_ptr<BoundingVolume> CopyFor(GameObject* newOwner) const override;
  // Reads "position", "rotation", "scale" and "meshname" (a missing key keeps its field), then takes the mesh.
  void FromJson(nlohmann::json& value) override;
  // Writes "position", "rotation", "scale" and "meshname".
  void ToJson(nlohmann::json& value) override;

  // The polygon operations, as ConvexPolygon defines them.
  void Translate(const glm::vec3& d) override { ConvexPolygon::Translate(d); }
  glm::vec3 GetWorldCenter() const override { return ConvexPolygon::GetWorldCenter(); }
  glm::vec3 GetCenter() const override { return ConvexPolygon::GetCenter(); }
  void Scale(const glm::vec3& v) override { ConvexPolygon::Scale(v); }
  glm::vec3 GetHalfExtents() const override { return ConvexPolygon::GetHalfExtents(); }
  void SetCenter(const glm::vec3& c) override { ConvexPolygon::SetCenter(c); }
  void SetHalfExtents(const glm::vec3& h) override { ConvexPolygon::SetHalfExtents(h); }
  float GetVolume() const override { return ConvexPolygon::GetVolume(); }

  // The owner's Transform position.
  glm::vec3 GetOwnerPosition() const override { return GetOwnerTransformPosition(); }
  // The owner's Transform rotation matrix; identity without owner or Transform.
  glm::mat4 GetOwnerRotationMatrix() const override { return GetOwnerTransformRotation(); }

 private:
  std::string m_meshName;
};
