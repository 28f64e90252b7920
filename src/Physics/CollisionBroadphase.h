#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/ext/vector_uint3_sized.hpp>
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

// A uniform grid, rebuilt on every call, whose cell is about the size of the typical item: each item is filed in
// the cells its bounds cover and meets the items sharing a cell, so the work grows with the number of items and of
// overlapping pairs, not with how the items line up. Items covering too many cells (a mortar blast beside cannon
// balls) are met by testing them against every item instead. A few items (a match) are swept along x instead.
class GridBroadphase {
 public:
  // Every pair of items whose bounds overlap, at least one of them dynamic, once each as (lower index, higher
  // index), in no particular order.
  void FindPairs(const std::vector<BroadphaseItem>& items, std::vector<std::pair<uint32_t, uint32_t>>& pairs);

 private:
  // One cell an item covers, with what the pair test reads of the item, kept together for a scan in order.
  struct CellEntry {
    uint64_t cell;
    uint32_t index;
    uint32_t dynamic;
    glm::vec3 min, max;
    // The first cell the item covers; a pair is taken only in the first cell both cover.
    glm::u32vec3 firstCell;
  };

  // The pairs among the placed items, which it sorts by their lower x.
  template <class AddPair>
  void SweepAlongX(const std::vector<BroadphaseItem>& items, const AddPair& addPair);
  // The pairs among the placed items through the grid.
  template <class AddPair>
  void PairThroughCells(const std::vector<BroadphaseItem>& items, std::vector<std::pair<uint32_t, uint32_t>>& pairs,
                        const AddPair& addPair);
  void FileInCells(const std::vector<BroadphaseItem>& items);
  void GatherByCell();

  std::vector<CellEntry> m_entries;
  std::vector<CellEntry> m_gathered;
  // Where each bucket of m_entries ends once gathered.
  std::vector<uint32_t> m_bucketEnds;
  std::vector<uint8_t> m_large;
  std::vector<uint32_t> m_placed;
  std::vector<uint32_t> m_largeItems;
  std::vector<uint32_t> m_everywhere;
  std::vector<float> m_sizes;
};
