#include "Physics/CollisionBroadphase.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <glm/common.hpp>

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

uint32_t SpreadAxis(const std::vector<BroadphaseItem>& items) {
  glm::vec3 sum(0.0f), sumOfSquares(0.0f);
  float count = 0.0f;
  for (const BroadphaseItem& item : items) {
    if (item.bounds.everywhere) continue;
    const glm::vec3 centre = (item.bounds.min + item.bounds.max) * 0.5f;
    if (!IsFinite(centre)) continue;
    sum += centre;
    sumOfSquares += centre * centre;
    count += 1.0f;
  }
  if (count == 0.0f) return 0;
  const glm::vec3 variance = sumOfSquares / count - (sum / count) * (sum / count);
  if (variance.y > variance.x && variance.y >= variance.z) return 1;
  if (variance.z > variance.x && variance.z > variance.y) return 2;
  return 0;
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

void SweepAndPrune::FindPairs(const std::vector<BroadphaseItem>& items,
                              std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
  pairs.clear();
  m_sorted.clear();
  m_everywhere.clear();
  const uint32_t axis = SpreadAxis(items);
  const uint32_t other1 = (axis + 1) % 3;
  const uint32_t other2 = (axis + 2) % 3;
  for (uint32_t i = 0; i < items.size(); ++i) {
    const WorldBounds& bounds = items[i].bounds;
    if (bounds.everywhere) {
      m_everywhere.push_back(i);
    } else if (bounds.min.x <= bounds.max.x) {
      m_sorted.push_back({bounds.min[axis], bounds.max[axis], bounds.min[other1], bounds.max[other1],
                          bounds.min[other2], bounds.max[other2], i, items[i].dynamic});
    }
  }
  const auto addPair = [&](uint32_t first, uint32_t second) {
    if (!items[first].dynamic && !items[second].dynamic) return;
    pairs.emplace_back(std::min(first, second), std::max(first, second));
  };

  std::sort(m_sorted.begin(), m_sorted.end(), [](const Entry& l, const Entry& r) { return l.low < r.low; });
  // Each item meets the later-starting items that start before it ends.
  for (size_t k = 0; k < m_sorted.size(); ++k) {
    const Entry& entry = m_sorted[k];
    for (size_t l = k + 1; l < m_sorted.size(); ++l) {
      const Entry& later = m_sorted[l];
      if (later.low > entry.high) break;
      if ((entry.dynamic || later.dynamic) && later.low1 <= entry.high1 && entry.low1 <= later.high1 &&
          later.low2 <= entry.high2 && entry.low2 <= later.high2)
        addPair(entry.index, later.index);
    }
  }

  // Items reaching everywhere pair with every item that is not empty, and with each other.
  for (size_t k = 0; k < m_everywhere.size(); ++k) {
    const uint32_t wide = m_everywhere[k];
    for (const Entry& entry : m_sorted) addPair(wide, entry.index);
    for (size_t l = k + 1; l < m_everywhere.size(); ++l) addPair(wide, m_everywhere[l]);
  }
}
