#include "Physics/OBBVolume.h"

#include "Composition/JsonHelpers.h"

OBBVolume::OBBVolume() : BoundingVolume(VolumeKind::OBB) {}

OBBVolume::OBBVolume(const AABB& unrotatedBox, const glm::vec3& eulerDegrees)
    : OBB(unrotatedBox, eulerDegrees), BoundingVolume(VolumeKind::OBB) {}

std::shared_ptr<BoundingVolume> OBBVolume::CopyFor(GameObject* newOwner) const {
  return CopyOwnedBy(*this, newOwner);
}

void OBBVolume::FromJson(nlohmann::json& value) {
  ReadVec3(value["min"], box.min);
  ReadVec3(value["max"], box.max);
  ReadVec3(value["Rotation"], rotation);
}

void OBBVolume::ToJson(nlohmann::json& value) {
  WriteVec3(value["min"], box.min);
  WriteVec3(value["max"], box.max);
  WriteVec3(value["Rotation"], rotation);
}
