#pragma once

#include "Physics/AABB.h"
#include "Physics/BoundingVolume.h"

// An axis-aligned box collision volume, stored as "AABB" with the keys "min" and "max".
class AABBVolume : public AABB, public BoundingVolume {
 public:
  // Both corners at the owner's position.
  AABBVolume();
  // The box between the two owner-frame corners, without owner.
  AABBVolume(const glm::vec3& boxMin, const glm::vec3& boxMax);

  // A copy with the same corners owned by newOwner.
  std::shared_ptr<BoundingVolume> CopyFor(GameObject* newOwner) const override;
  // Reads "min" and "max"; a missing key keeps its corner.
  void FromJson(nlohmann::json& value) override;
  // Writes "min" and "max".
  void ToJson(nlohmann::json& value) override;

  // The box operations, as AABB defines them.
  void Translate(const glm::vec3& d) override { AABB::Translate(d); }
  glm::vec3 GetWorldCenter() const override { return AABB::GetWorldCenter(); }
  glm::vec3 GetCenter() const override { return AABB::GetCenter(); }
  void Scale(const glm::vec3& v) override { AABB::Scale(v); }
  glm::vec3 GetHalfExtents() const override { return AABB::GetHalfExtents(); }
  void SetCenter(const glm::vec3& c) override { AABB::SetCenter(c); }
  void SetHalfExtents(const glm::vec3& h) override { AABB::SetHalfExtents(h); }
  float GetVolume() const override { return AABB::GetVolume(); }

  // The owner's Transform position.
  glm::vec3 GetOwnerPosition() const override { return GetOwnerTransformPosition(); }
};
