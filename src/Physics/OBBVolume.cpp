/*
 * Gives the oriented box an owner, JSON storage and a per-pin cache of its rotation matrix and
 * corners. While PinNumber is not 0, the first request computes and stores a result, and later
 * ones under the same number return it.
 */
#include "Physics/OBBVolume.h"

#include "Composition/JsonHelpers.h"

OBBVolume::OBBVolume() : BoundingVolume(VolumeKind::OBB) {}

OBBVolume::OBBVolume(const AABB& unrotatedBox, const glm::vec3& eulerDegrees)
    : OBB(unrotatedBox, eulerDegrees), BoundingVolume(VolumeKind::OBB) {}

std::shared_ptr<BoundingVolume> OBBVolume::CopyFor(GameObject* newOwner) const {
  return CopyOwnedBy(*this, newOwner);
}

glm::mat4 OBBVolume::GetRotationMatrix() const {
  const uint64_t pin = PinNumber();
  // Pin 0 means no pin, so it must never match the initial m_rotationPin of 0.
  if (pin != 0 && m_rotationPin == pin) return m_pinnedBoxRotation;
  const glm::mat4 rotationMatrix = OBB::GetRotationMatrix();
  if (pin != 0) {
    m_pinnedBoxRotation = rotationMatrix;
    m_rotationPin = pin;
  }
  return rotationMatrix;
}

std::array<glm::vec3, 8> OBBVolume::GetCorners() const {
  const uint64_t pin = PinNumber();
  if (pin != 0 && m_cornersPin == pin) return m_pinnedCorners;
  // The base calls the virtual GetRotationMatrix, so this also fills or reuses the cached matrix.
  // Box and rotation must stay unchanged during a pin, since the cache is keyed by pin number
  // alone.
  const std::array<glm::vec3, 8> corners = OBB::GetCorners();
  if (pin != 0) {
    m_pinnedCorners = corners;
    m_cornersPin = pin;
  }
  return corners;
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
