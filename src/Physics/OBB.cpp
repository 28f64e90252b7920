/*
 * Describes an oriented box as an unrotated box plus Euler angles. Moving and sizing go straight
 * to the inner box, and the rotation enters only when the matrix or the corners are asked for.
 */
#include "Physics/OBB.h"

#include "Math/EulerAngles.h"

OBB::OBB() : VolumeShape(ShapeKind::OBB) {}

OBB::OBB(const AABB& unrotatedBox, const glm::vec3& eulerDegrees)
    : VolumeShape(ShapeKind::OBB), box(unrotatedBox), rotation(eulerDegrees) {}

glm::mat4 OBB::RotationFromEuler(const glm::vec3& eulerDegrees) {
  return EulerRotation(eulerDegrees, EulerOrder::RyRzRx);
}

void OBB::Translate(const glm::vec3& d) { box.Translate(d); }

glm::vec3 OBB::GetWorldCenter() const { return box.GetCenter() + GetOwnerPosition(); }

glm::vec3 OBB::GetCenter() const { return box.GetCenter(); }

void OBB::Scale(const glm::vec3& v) { box.Scale(v); }

glm::vec3 OBB::GetHalfExtents() const { return box.GetHalfExtents(); }

void OBB::SetCenter(const glm::vec3& c) { box.SetCenter(c); }

void OBB::SetHalfExtents(const glm::vec3& h) { box.SetHalfExtents(h); }

float OBB::GetVolume() const { return box.GetVolume(); }

glm::mat4 OBB::GetRotationMatrix() const { return RotationFromEuler(rotation); }

std::array<glm::vec3, 8> OBB::GetCorners() const {
  // Built from min and max alone, so the owner's position is added just once, after the turn. With
  // rotation (0, 90, 0) and the owner at (5, 0, 0), corner (1, 0, 0) turns to (0, 0, -1) and lands
  // at (5, 0, -1).
  AABB unplaced(box.min, box.max);
  std::array<glm::vec3, 8> corners = unplaced.GetCorners();
  const glm::mat4 r = GetRotationMatrix();
  const glm::vec3 ownerPosition = GetOwnerPosition();
  for (glm::vec3& corner : corners) corner = glm::vec3(r * glm::vec4(corner, 1.0f)) + ownerPosition;
  return corners;
}
