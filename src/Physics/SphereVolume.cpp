/*
 * Joins the Sphere geometry with BoundingVolume's ownership and stores both fields as JSON. The
 * centre is saved in the owner's frame, so moving the owner does not change the file.
 */
#include "Physics/SphereVolume.h"

#include "Composition/JsonHelpers.h"

// Each base carries its own kind tag, and both must say sphere.
SphereVolume::SphereVolume() : BoundingVolume(VolumeKind::Sphere) {}

SphereVolume::SphereVolume(const glm::vec3& sphereCenter, float sphereRadius)
    : Sphere(sphereCenter, sphereRadius), BoundingVolume(VolumeKind::Sphere) {}

std::shared_ptr<BoundingVolume> SphereVolume::CopyFor(GameObject* newOwner) const {
  return CopyOwnedBy(*this, newOwner);
}

void SphereVolume::FromJson(nlohmann::json& value) {
  ReadVec3(value["Center"], center);
  ReadFloat(value["Radius"], radius);
}

void SphereVolume::ToJson(nlohmann::json& value) {
  WriteVec3(value["Center"], GetCenter());
  value["Radius"] = radius;
}
