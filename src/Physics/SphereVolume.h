#pragma once

#include "Physics/BoundingVolume.h"
#include "Physics/Sphere.h"

// A sphere collision volume, stored as "Sphere" with the keys "Center" and "Radius".
class SphereVolume : public Sphere, public BoundingVolume {
 public:
  // Centre at the owner's position, radius 0.
  SphereVolume();
  // The sphere with the given owner-frame centre and radius, without owner.
  SphereVolume(const glm::vec3& sphereCenter, float sphereRadius);

  // A copy with the same centre and radius owned by newOwner.
  std::shared_ptr<BoundingVolume> CopyFor(GameObject* newOwner) const override;
  // Reads "Center" and "Radius"; a missing key keeps its field.
  void FromJson(nlohmann::json& value) override;
  // Writes "Center" and "Radius".
  void ToJson(nlohmann::json& value) override;

  // The sphere operations, as Sphere defines them.
  void Translate(const glm::vec3& d) override { Sphere::Translate(d); }
  glm::vec3 GetWorldCenter() const override { return Sphere::GetWorldCenter(); }
  glm::vec3 GetCenter() const override { return Sphere::GetCenter(); }
  void Scale(const glm::vec3& v) override { Sphere::Scale(v); }
  glm::vec3 GetHalfExtents() const override { return Sphere::GetHalfExtents(); }
  void SetCenter(const glm::vec3& c) override { Sphere::SetCenter(c); }
  void SetHalfExtents(const glm::vec3& h) override { Sphere::SetHalfExtents(h); }
  float GetVolume() const override { return Sphere::GetVolume(); }

  // The owner's Transform position.
  glm::vec3 GetOwnerPosition() const override { return GetOwnerTransformPosition(); }
};
