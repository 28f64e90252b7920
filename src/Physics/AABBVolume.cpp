/*
 * Joins the box geometry of AABB to the ownership and storage side of BoundingVolume.
 */
#include "Physics/AABBVolume.h"

#include "Composition/JsonHelpers.h"

AABBVolume::AABBVolume() : BoundingVolume(VolumeKind::AABB) {}

AABBVolume::AABBVolume(const glm::vec3& boxMin, const glm::vec3& boxMax)
    : AABB(boxMin, boxMax), BoundingVolume(VolumeKind::AABB) {}

std::shared_ptr<BoundingVolume> AABBVolume::CopyFor(GameObject* newOwner) const {
  return CopyOwnedBy(*this, newOwner);
}

void AABBVolume::FromJson(nlohmann::json& value) {
  // Indexing a mutable JSON object adds a null entry for a missing key, so reading can change
  // value.
  ReadVec3(value["min"], min);
  ReadVec3(value["max"], max);
}

void AABBVolume::ToJson(nlohmann::json& value) {
  WriteVec3(value["min"], min);
  WriteVec3(value["max"], max);
}
