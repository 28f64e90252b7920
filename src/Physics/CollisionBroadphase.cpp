#include "Physics/CollisionBroadphase.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <glm/common.hpp>
#include <glm/ext/vector_double3.hpp>
#include <glm/ext/vector_uint3_sized.hpp>

#include "Physics/AABB.h"
#include "Physics/ConvexPolygon.h"
#include "Physics/OBB.h"
#include "Physics/Plane.h"
#include "Physics/Sphere.h"

namespace {
bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

template <class Points>
WorldBounds BoundsOfPoints(const Points& points) {
  glm::vec3 low(FLT_MAX);
  glm::vec3 high(-FLT_MAX);
  for (const glm::vec3& p : points) {
    if (!IsFinite(p)) return WorldBounds::Everywhere();
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  return WorldBounds::Between(low, high);
}

// Cells per axis stay at most 2^20, so the three coordinates of a cell pack into one key.
constexpr double kCellsPerAxis = static_cast<double>(1u << 20);
// An item covering more cells than this is met by testing it against every item.
constexpr uint64_t kMaxCellsPerItem = 64;
// Up to this many placed items (a match), a sweep along x costs less than filing them in cells.
constexpr size_t kMaxSweptItems = 64;

uint64_t PackCell(const glm::u32vec3& cell) {
  return (static_cast<uint64_t>(cell.x) << 42) | (static_cast<uint64_t>(cell.y) << 21) | cell.z;
}

bool BoxesOverlap(const WorldBounds& a, const WorldBounds& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}
}  // namespace

WorldBounds WorldBounds::Empty() { return WorldBounds{}; }

WorldBounds WorldBounds::Everywhere() {
  WorldBounds bounds;
  bounds.everywhere = true;
  return bounds;
}

WorldBounds WorldBounds::Between(const glm::vec3& low, const glm::vec3& high) {
  // A NaN or infinite corner must still reach the narrow phase, which reports it.
  if (!IsFinite(low) || !IsFinite(high)) return Everywhere();
  if (high.x < low.x || high.y < low.y || high.z < low.z) return Empty();
  const glm::vec3 reach = glm::max(glm::abs(low), glm::abs(high));
  const float margin = 1e-4f * (1.0f + std::max({reach.x, reach.y, reach.z}));
  WorldBounds bounds;
  bounds.min = low - glm::vec3(margin);
  bounds.max = high + glm::vec3(margin);
  return bounds;
}

void WorldBounds::Add(const WorldBounds& other) {
  if (everywhere || other.everywhere) {
    everywhere = true;
    return;
  }
  const bool empty = max.x < min.x;
  if (other.max.x < other.min.x) return;
  min = empty ? other.min : glm::min(min, other.min);
  max = empty ? other.max : glm::max(max, other.max);
}

bool WorldBounds::Overlaps(const WorldBounds& other) const {
  if (everywhere || other.everywhere) return true;
  return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
         min.z <= other.max.z && other.min.z <= max.z;
}

WorldBounds BoundsOfVolume(const VolumeView& view) {
  if (!view.shape) return WorldBounds::Empty();
  switch (view.kind) {
    case VolumeKind::Sphere: {
      const auto& sphere = static_cast<const Sphere&>(*view.shape);
      const glm::vec3 centre = sphere.GetWorldCenter();
      const float radius = std::fabs(sphere.radius);
      if (!IsFinite(centre) || !std::isfinite(radius)) return WorldBounds::Everywhere();
      return WorldBounds::Between(centre - glm::vec3(radius), centre + glm::vec3(radius));
    }
    case VolumeKind::AABB: {
      const auto& box = static_cast<const AABB&>(*view.shape);
      return WorldBounds::Between(box.GetWorldMin(), box.GetWorldMax());
    }
    case VolumeKind::OBB: {
      const auto& obb = static_cast<const OBB&>(*view.shape);
      if (!IsFinite(obb.rotation)) return WorldBounds::Everywhere();
      return BoundsOfPoints(obb.GetCorners());
    }
    case VolumeKind::ConvexPolygon: {
      const auto& polygon = static_cast<const ConvexPolygon&>(*view.shape);
      if (polygon.GetPoints().size() < 3) return WorldBounds::Everywhere();  // rejected, and reported, by the test
      return BoundsOfPoints(polygon.GetWorldDistinctPoints());
    }
  }
  return WorldBounds::Empty();
}

WorldBounds BoundsOfShape(const Shape& shape) {
  if (shape.kind == ShapeKind::Plane) return WorldBounds::Everywhere();
  if (shape.kind == ShapeKind::AABB) {
    const auto& box = static_cast<const AABB&>(shape);
    return WorldBounds::Between(box.GetWorldMin(), box.GetWorldMax());
  }
  return WorldBounds::Empty();
}

void GridBroadphase::FindPairs(const std::vector<BroadphaseItem>& items,
                               std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
  pairs.clear();
  m_placed.clear();
  m_everywhere.clear();
  for (uint32_t i = 0; i < items.size(); ++i) {
    const WorldBounds& bounds = items[i].bounds;
    if (bounds.everywhere)
      m_everywhere.push_back(i);
    else if (bounds.min.x <= bounds.max.x)
      m_placed.push_back(i);
  }
  const auto addPair = [&](uint32_t first, uint32_t second) {
    if (items[first].dynamic || items[second].dynamic)
      pairs.emplace_back(std::min(first, second), std::max(first, second));
  };
  if (m_placed.size() <= kMaxSweptItems)
    SweepAlongX(items, addPair);
  else
    PairThroughCells(items, pairs, addPair);

  // Items reaching everywhere pair with every item that is not empty, and with each other.
  for (size_t k = 0; k < m_everywhere.size(); ++k) {
    const uint32_t wide = m_everywhere[k];
    for (uint32_t other : m_placed) addPair(wide, other);
    for (size_t l = k + 1; l < m_everywhere.size(); ++l) addPair(wide, m_everywhere[l]);
  }
}

template <class AddPair>
void GridBroadphase::SweepAlongX(const std::vector<BroadphaseItem>& items, const AddPair& addPair) {
  std::sort(m_placed.begin(), m_placed.end(),
            [&items](uint32_t l, uint32_t r) { return items[l].bounds.min.x < items[r].bounds.min.x; });
  for (size_t k = 0; k < m_placed.size(); ++k) {
    const WorldBounds& first = items[m_placed[k]].bounds;
    for (size_t l = k + 1; l < m_placed.size(); ++l) {
      const WorldBounds& second = items[m_placed[l]].bounds;
      if (second.min.x > first.max.x) break;  // and so does every later one
      if (BoxesOverlap(first, second)) addPair(m_placed[k], m_placed[l]);
    }
  }
}

template <class AddPair>
void GridBroadphase::PairThroughCells(const std::vector<BroadphaseItem>& items,
                                      std::vector<std::pair<uint32_t, uint32_t>>& pairs, const AddPair& addPair) {
  FileInCells(items);

  // Within a cell, in index order; a pair covering several cells together is taken in the first of them only.
  size_t begin = 0;
  for (const uint32_t end : m_bucketEnds) {
    for (size_t k = begin; k < end; ++k) {
      const CellEntry& first = m_entries[k];
      for (size_t l = k + 1; l < end; ++l) {
        const CellEntry& second = m_entries[l];
        // Without branches: the outcome is hard to guess, and most entries sharing a bucket do not overlap.
        const bool overlap = (first.cell == second.cell) & ((first.dynamic | second.dynamic) != 0) &
                             (first.min.x <= second.max.x) & (second.min.x <= first.max.x) &
                             (first.min.y <= second.max.y) & (second.min.y <= first.max.y) &
                             (first.min.z <= second.max.z) & (second.min.z <= first.max.z);
        if (overlap && PackCell(glm::max(first.firstCell, second.firstCell)) == first.cell)
          pairs.emplace_back(first.index, second.index);
      }
    }
    begin = end;
  }

  for (uint32_t wide : m_largeItems)
    for (uint32_t other : m_placed)
      if (other != wide && !(m_large[other] && other < wide) && BoxesOverlap(items[wide].bounds, items[other].bounds))
        addPair(wide, other);
}

void GridBroadphase::FileInCells(const std::vector<BroadphaseItem>& items) {
  m_entries.clear();
  m_bucketEnds.clear();
  m_largeItems.clear();
  m_sizes.clear();
  m_large.assign(items.size(), 0);
  if (m_placed.empty()) return;

  glm::vec3 origin(FLT_MAX), top(-FLT_MAX);
  for (uint32_t i : m_placed) {
    const WorldBounds& bounds = items[i].bounds;
    origin = glm::min(origin, bounds.min);
    top = glm::max(top, bounds.max);
    const glm::dvec3 size = glm::dvec3(bounds.max) - glm::dvec3(bounds.min);
    m_sizes.push_back(static_cast<float>(std::max({size.x, size.y, size.z})));
  }
  // The median keeps a few huge items from making every cell coarse; the floor keeps the cells countable.
  const auto middle = m_sizes.begin() + static_cast<std::ptrdiff_t>(m_sizes.size() / 2);
  std::nth_element(m_sizes.begin(), middle, m_sizes.end());
  const glm::dvec3 span = glm::dvec3(top) - glm::dvec3(origin);
  double cellSize = std::max({2.0 * static_cast<double>(*middle), span.x / kCellsPerAxis, span.y / kCellsPerAxis,
                              span.z / kCellsPerAxis});
  if (!(cellSize > 0.0) || !std::isfinite(cellSize)) cellSize = 1.0;
  const double perCell = 1.0 / cellSize;
  // Monotonic in the coordinate, so bounds that overlap always share a cell; no coordinate lies below the
  // origin, so truncating is flooring.
  const auto cellOf = [perCell](float value, float from) {
    const double at = (static_cast<double>(value) - static_cast<double>(from)) * perCell;
    return static_cast<uint32_t>(std::min(std::max(at, 0.0), kCellsPerAxis));
  };
  const auto cellsOf = [&](const glm::vec3& corner) {
    return glm::u32vec3(cellOf(corner.x, origin.x), cellOf(corner.y, origin.y), cellOf(corner.z, origin.z));
  };

  for (uint32_t i : m_placed) {
    const glm::u32vec3 first = cellsOf(items[i].bounds.min);
    const glm::u32vec3 last = cellsOf(items[i].bounds.max);
    const glm::u64vec3 count = glm::u64vec3(last - first) + uint64_t{1};
    if (count.x * count.y * count.z > kMaxCellsPerItem) {
      m_large[i] = 1;
      m_largeItems.push_back(i);
      continue;
    }
    const WorldBounds& bounds = items[i].bounds;
    const uint32_t dynamic = items[i].dynamic ? 1 : 0;
    for (uint32_t x = first.x; x <= last.x; ++x)
      for (uint32_t y = first.y; y <= last.y; ++y)
        for (uint32_t z = first.z; z <= last.z; ++z)
          m_entries.push_back({PackCell({x, y, z}), i, dynamic, bounds.min, bounds.max, first});
  }
  GatherByCell();
}

void GridBroadphase::GatherByCell() {
  // A counting sort into buckets by a hash of the cell, twice as many buckets as entries: it keeps the input's
  // index order within a bucket, and cells sharing a bucket are told apart by their keys.
  uint32_t shift = 63;
  while (shift > 40 && (uint64_t{1} << (64 - shift)) < 2 * m_entries.size()) --shift;
  const auto bucketOf = [shift](uint64_t cell) { return static_cast<size_t>((cell * 0x9e3779b97f4a7c15ull) >> shift); };
  m_bucketEnds.assign(size_t{1} << (64 - shift), 0);
  for (const CellEntry& entry : m_entries) ++m_bucketEnds[bucketOf(entry.cell)];
  uint32_t start = 0;
  for (uint32_t& end : m_bucketEnds) {
    const uint32_t count = end;
    end = start;
    start += count;
  }
  m_gathered.resize(m_entries.size());
  for (const CellEntry& entry : m_entries) m_gathered[m_bucketEnds[bucketOf(entry.cell)]++] = entry;
  m_entries.swap(m_gathered);
}
