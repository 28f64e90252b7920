#include "Physics/CollisionBroadphase.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {
using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

bool IsEmpty(const WorldBounds& bounds) { return !bounds.everywhere && bounds.max.x < bounds.min.x; }

// Every pair of items whose bounds overlap, neither empty and one of them dynamic, as (lower, higher), sorted.
Pairs EveryOverlappingPair(const std::vector<BroadphaseItem>& items) {
  Pairs pairs;
  for (uint32_t i = 0; i < items.size(); ++i)
    for (uint32_t j = i + 1; j < items.size(); ++j)
      if ((items[i].dynamic || items[j].dynamic) && !IsEmpty(items[i].bounds) && !IsEmpty(items[j].bounds) &&
          items[i].bounds.Overlaps(items[j].bounds))
        pairs.emplace_back(i, j);
  return pairs;
}

Pairs GridPairs(GridBroadphase& grid, const std::vector<BroadphaseItem>& items) {
  Pairs pairs;
  grid.FindPairs(items, pairs);
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

float Uniform(std::mt19937& random, float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(random);
}

glm::vec3 Anywhere(std::mt19937& random) {
  return glm::vec3(Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1));
}
}  // namespace

// The grid's pairs are exactly the overlapping pairs, each once, whatever the layout: the cell size comes from
// the items, so layouts that make it too fine, too coarse or uneven are where a pair could be lost or doubled.
TEST(GridBroadphaseTest, FindsEveryOverlappingPairOnceInAnyLayout) {
  struct Case {
    const char* name;
    std::function<glm::vec3(std::mt19937&)> place;
    std::function<glm::vec3(std::mt19937&, int)> half;
  };
  const auto small = [](std::mt19937& r, int) { return glm::vec3(Uniform(r, 0.2f, 1.0f)); };
  const Case cases[] = {
      {"spread evenly", [](std::mt19937& r) { return Anywhere(r) * 15.0f; }, small},
      {"on a line along z", [](std::mt19937& r) { return glm::vec3(0.0f, 0.0f, Uniform(r, -200, 200)); }, small},
      {"all on one spot", [](std::mt19937&) { return glm::vec3(1.0f, -2.0f, 3.0f); }, small},
      {"flat sheet", [](std::mt19937& r) { return glm::vec3(Uniform(r, -30, 30), 0.0f, Uniform(r, -30, 30)); },
       small},
      {"huge among tiny", [](std::mt19937& r) { return Anywhere(r) * 20.0f; },
       [](std::mt19937& r, int i) {
         return glm::vec3(i % 7 == 0 ? Uniform(r, 5.0f, 40.0f) : Uniform(r, 0.01f, 0.2f));
       }},
      {"long thin rods", [](std::mt19937& r) { return Anywhere(r) * 10.0f; },
       [](std::mt19937& r, int i) {
         glm::vec3 half(0.1f);
         half[i % 3] = Uniform(r, 5.0f, 15.0f);
         return half;
       }},
      {"far from the origin", [](std::mt19937& r) { return glm::vec3(1e6f) + Anywhere(r) * 50.0f; }, small},
      {"more cells than the grid counts", [](std::mt19937& r) { return Anywhere(r) * 1e7f; },
       [](std::mt19937& r, int i) { return glm::vec3(i % 2 ? 3e6f : Uniform(r, 1e-3f, 1e-2f)); }},
  };
  GridBroadphase grid;  // one grid for every case, as the pass keeps one from frame to frame
  std::mt19937 random(5);
  // A few items are swept instead of filed in cells.
  for (const int count : {300, 40}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(count) + " items");
      std::vector<BroadphaseItem> items;
      for (int i = 0; i < count; ++i) {
        const glm::vec3 centre = c.place(random);
        const glm::vec3 half = c.half(random, i);
        items.push_back({WorldBounds::Between(centre - half, centre + half), i % 3 != 0});
      }
      const Pairs expected = EveryOverlappingPair(items);
      if (count == 300) {
        EXPECT_FALSE(expected.empty());
      }
      EXPECT_EQ(GridPairs(grid, items), expected);
    }
  }
}

// Bounds reaching everywhere meet every item that is not empty; empty bounds meet nothing; static items never
// meet each other.
TEST(GridBroadphaseTest, EverywhereEmptyAndStaticItemsPairAsTheirBoundsSay) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<BroadphaseItem> items = {
      {WorldBounds::Between(glm::vec3(0.0f), glm::vec3(1.0f)), false},
      {WorldBounds::Between(glm::vec3(0.5f), glm::vec3(2.0f)), false},
      {WorldBounds::Between(glm::vec3(nan), glm::vec3(1.0f)), true},
      {WorldBounds::Empty(), true},
      {WorldBounds::Everywhere(), false},
      {WorldBounds::Between(glm::vec3(10.0f), glm::vec3(11.0f)), true},
  };
  GridBroadphase grid;
  const Pairs expected = {{0, 2}, {1, 2}, {2, 4}, {2, 5}, {4, 5}};
  EXPECT_EQ(GridPairs(grid, items), expected);
  EXPECT_EQ(GridPairs(grid, items), EveryOverlappingPair(items));
  EXPECT_TRUE(GridPairs(grid, {}).empty());
}
