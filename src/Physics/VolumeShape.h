#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Physics/Shape.h"

// A shape that is stored relative to the object owning it (the geometry of a bounding volume).
// Coordinates are offsets from the owner's position on the world axes; the owner's placement reaches the
// geometry only through the two hooks below, which give the origin and no rotation for a volume without owner.
class VolumeShape : public Shape {
 public:
  explicit VolumeShape(ShapeKind shapeKind) : Shape(shapeKind) {}
  ~VolumeShape() override;

  // World position of the owner that the stored coordinates are relative to; (0, 0, 0) without owner.
  virtual glm::vec3 GetOwnerPosition() const;
  // Rotation matrix of the owner's transform; identity without owner. Only a convex polygon turns with it.
  virtual glm::mat4 GetOwnerRotationMatrix() const;

 protected:
  VolumeShape(const VolumeShape&) = default;
  VolumeShape& operator=(const VolumeShape&) = default;
};
