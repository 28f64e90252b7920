#pragma once

#include <cstdint>
#include <memory>

#include "Composition/ISerializable.h"

class GameObject;

// How collisions of a volume are answered.
enum CollisionGroup : int32_t { SOLID = 0, GHOST = 1, WATER = 2, FLOATER = 3 };

// A collision volume of one GameObject.
class BoundingVolume : public ISerializable {
 public:
  ~BoundingVolume() override = default;

  // A copy of this volume, of the same kind, owned by newOwner.
  virtual std::shared_ptr<BoundingVolume> CopyFor(GameObject* newOwner) const = 0;

  // The object the volume belongs to.
  GameObject* owner = nullptr;
};

// One collision volume of an object, with how it is refitted and answered.
struct BoundingVolumeEntry {
  // Refitted to the mesh whenever the owner's Transform changes its rotation or scale.
  bool updatable = false;
  CollisionGroup collisionGroup = SOLID;
  // The entry is the volume's only long-lived owner.
  std::shared_ptr<BoundingVolume> volume;
};

// Refits volume to its owner's mesh, at the owner's current rotation and scale.
void RecomputeBoundingVolume(BoundingVolume& volume);
