#pragma once

#include <memory>

#include "Physics/BoundingVolume.h"

class GameObject;

// A collision volume with the geometry of a box or sphere shape, for giving test objects a first volume.
template <typename Geometry>
struct FixtureVolume : Geometry, BoundingVolume {
  explicit FixtureVolume(const Geometry& geometry) : Geometry(geometry) {}
  std::shared_ptr<BoundingVolume> CopyFor(GameObject* newOwner) const override {
    auto copy = std::make_shared<FixtureVolume>(*this);
    copy->BoundingVolume::owner = newOwner;
    return copy;
  }
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}
};
