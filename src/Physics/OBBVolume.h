#pragma once

#include "Physics/BoundingVolume.h"
#include "Physics/OBB.h"

// An oriented box collision volume, stored as "OBB" with the keys "min" and "max" of its unturned box and
// "Rotation" in degrees.
class OBBVolume : public OBB, public BoundingVolume {
 public:
  // An empty box at the owner's position, no rotation.
  OBBVolume();
  // The given owner-frame box turned by the Euler angles in degrees, without owner.
  OBBVolume(const AABB& unrotatedBox, const glm::vec3& eulerDegrees);

  // A copy with the same box and rotation owned by newOwner.
  std::shared_ptr<BoundingVolume> CopyFor(GameObject* newOwner) const override;
  // Reads "min", "max" and "Rotation"; a missing key keeps its field.
  void FromJson(nlohmann::json& value) override;
  // Writes "min", "max" and "Rotation".
  void ToJson(nlohmann::json& value) override;

  // The box operations, as OBB defines them.
  void Translate(const glm::vec3& d) override { OBB::Translate(d); }
  glm::vec3 GetWorldCenter() const override { return OBB::GetWorldCenter(); }
  glm::vec3 GetCenter() const override { return OBB::GetCenter(); }
  void Scale(const glm::vec3& v) override { OBB::Scale(v); }
  glm::vec3 GetHalfExtents() const override { return OBB::GetHalfExtents(); }
  void SetCenter(const glm::vec3& c) override { OBB::SetCenter(c); }
  void SetHalfExtents(const glm::vec3& h) override { OBB::SetHalfExtents(h); }
  float GetVolume() const override { return OBB::GetVolume(); }

  // The owner's Transform position.
  glm::vec3 GetOwnerPosition() const override { return GetOwnerTransformPosition(); }
  // As OBB gives them; while the owner pose is pinned, worked out once per pin (the box does not change then).
  glm::mat4 GetRotationMatrix() const override;
  std::array<glm::vec3, 8> GetCorners() const override;

 private:
  // What was worked out during the pin of that number (0: nothing).
  mutable uint64_t m_rotationPin = 0;
  mutable uint64_t m_cornersPin = 0;
  mutable glm::mat4 m_pinnedBoxRotation{1.0f};
  mutable std::array<glm::vec3, 8> m_pinnedCorners{};
};
