/*
 * Connects the convex polygon to mesh resources, JSON storage and an owning object. The mesh name
 * is the saved form of the geometry: SetMesh resolves it to vertex positions, and the base class
 * derives the points from those.
 */
#include "Physics/ConvexPolygonVolume.h"

#include <vector>

#include "Composition/JsonHelpers.h"
#include "Model/Mesh.h"
#include "Resources/ResourceMgr.h"

ConvexPolygonVolume::ConvexPolygonVolume() : BoundingVolume(VolumeKind::ConvexPolygon) {}

ConvexPolygonVolume::ConvexPolygonVolume(const std::string& meshName, const glm::vec3& polygonScale,
                                         const glm::vec3& polygonPosition, GameObject* volumeOwner)
    : ConvexPolygon({}, polygonScale, polygonPosition), BoundingVolume(VolumeKind::ConvexPolygon) {
  // The base was built without vertices, so the volume has no points until SetMesh supplies them.
  owner = volumeOwner;
  SetMesh(meshName);
}

void ConvexPolygonVolume::SetMesh(const std::string& meshName) {
  m_meshName = meshName;
  std::vector<glm::vec3> positions;
  if (const Mesh* mesh = ResourceMgr::GetInstance().GetPayload<Mesh>(meshName))
    for (const Vertex& vertex : mesh->GetVertices()) positions.push_back(vertex.position);
  // Runs even when the lookup gave null, so the previous mesh's points are dropped and not kept
  // under the new name.
  SetMeshVertices(std::move(positions));
}

std::shared_ptr<BoundingVolume> ConvexPolygonVolume::CopyFor(GameObject* newOwner) const {
  // The points are kept without the owner's rotation, so the copy needs no rebuild for its new owner.
  return CopyOwnedBy(*this, newOwner);
}

void ConvexPolygonVolume::FromJson(nlohmann::json& value) {
  // Starting from the current values lets a missing key keep its field. Indexing a non-const JSON
  // object inserts null for a missing key, so reading can add entries to value.
  glm::vec3 position = GetPosition();
  glm::vec3 rotation = GetRotation();
  glm::vec3 scale = GetScale();
  std::string meshName = m_meshName;
  ReadVec3(value["position"], position);
  ReadVec3(value["rotation"], rotation);
  ReadVec3(value["scale"], scale);
  ReadString(value["meshname"], meshName);
  SetCenter(position);
  SetRotation(rotation);
  SetHalfExtents(scale);
  SetMesh(meshName);
}

void ConvexPolygonVolume::ToJson(nlohmann::json& value) {
  WriteVec3(value["position"], GetPosition());
  WriteVec3(value["rotation"], GetRotation());
  WriteVec3(value["scale"], GetScale());
  value["meshname"] = m_meshName;
}
