#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "Physics/CollisionDispatch.h"
#include "Physics/Shape.h"

// World-space bounds that the broad phase compares. Bounds that hold a NaN or infinite number are made to
// overlap everything, so the narrow phase still sees (and reports) such a volume; empty bounds overlap nothing.
struct WorldBounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{-1.0f};
  // Overlaps every other bounds.
  bool everywhere = false;

  // Bounds holding nothing.
  static WorldBounds Empty();
  // Bounds overlapping everything.
  static WorldBounds Everywhere();
  // The bounds between two corners, widened a little so that shapes that only touch still overlap after rounding.
  static WorldBounds Between(const glm::vec3& low, const glm::vec3& high);

  // Grows these bounds to hold other too.
  void Add(const WorldBounds& other);
  // True when the two overlap, boundaries included.
  bool Overlaps(const WorldBounds& other) const;
};

// Bounds holding every point a narrow-phase test can find the volume touching.
WorldBounds BoundsOfVolume(const VolumeView& view);
// Bounds of a static shape (planes reach everywhere; shapes without a test reach nowhere).
WorldBounds BoundsOfShape(const Shape& shape);

// One item of the broad phase.
struct BroadphaseItem {
  WorldBounds bounds;
  // Static items are never paired with each other.
  bool dynamic = false;
};

// Sort-and-sweep along the axis over which the items spread most.
class SweepAndPrune {
 public:
  // Every pair of items whose bounds overlap, at least one of them dynamic, as (lower index, higher index), in
  // no particular order.
  void FindPairs(const std::vector<BroadphaseItem>& items, std::vector<std::pair<uint32_t, uint32_t>>& pairs);

 private:
  // An item's bounds on the sweep axis and the two others, kept together for a scan through memory in order.
  struct Entry {
    float low, high;
    float low1, high1;
    float low2, high2;
    uint32_t index;
    bool dynamic;
  };

  std::vector<Entry> m_sorted;
  std::vector<uint32_t> m_everywhere;
};
