#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Physics/AABB.h"
#include "Physics/VolumeShape.h"

// An oriented box volume: an owner-frame box turned by Euler angles about the owner's position.
class OBB : public VolumeShape {
 public:
  // An empty box, no rotation.
  OBB();
  // The given box (before rotation) turned by the Euler angles in degrees.
  OBB(const AABB& unrotatedBox, const glm::vec3& eulerDegrees);

  // Rotation Ry(y) * Rz(z) * Rx(x) for Euler angles in degrees (x is applied to a point first), right-handed.
  static glm::mat4 RotationFromEuler(const glm::vec3& eulerDegrees);

  // Moves the box by d.
  void Translate(const glm::vec3& d);
  // Centre of the unrotated box plus this volume's owner position; the rotation is not applied to it.
  glm::vec3 GetWorldCenter() const;
  // Centre of the unrotated box in the owner frame.
  glm::vec3 GetCenter() const;
  // Scales the box about the owner-frame origin.
  void Scale(const glm::vec3& v);
  // Half extents of the box.
  glm::vec3 GetHalfExtents() const;
  // Moves the box so that its owner-frame centre is c.
  void SetCenter(const glm::vec3& c);
  // Resizes the box around its own world centre (see AABB::SetHalfExtents).
  void SetHalfExtents(const glm::vec3& h);
  // Volume of the box.
  float GetVolume() const;

  // RotationFromEuler(rotation).
  virtual glm::mat4 GetRotationMatrix() const;
  // The box's corners in AABB::GetCorners order, turned about the owner-frame origin, plus the owner's position.
  virtual std::array<glm::vec3, 8> GetCorners() const;

  // The box before rotation, in the owner frame; normally without owner of its own.
  AABB box;
  // Euler angles in degrees.
  glm::vec3 rotation{0.0f};
};
