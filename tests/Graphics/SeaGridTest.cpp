/*
 * Checks the sea's vertex grid as plain numbers, with no GL context: positions, triangle order,
 * normals, wave parameters and the pending upload. Vertices are stored at i * size + j, with i
 * running along +x and j along -z, and the index and normal checks rest on that layout. The wave
 * test depends on the shared random engine, which it seeds itself.
 */
#include "Graphics/SeaGrid.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "Math/RandomEngine.h"

namespace {
glm::vec3 At(const SeaGrid& grid, int i, int j) { return grid.positions[static_cast<std::size_t>(i * grid.size + j)]; }
}  // namespace

TEST(SeaGridTest, VerticesSpanTheGridWithSpacingEightAroundTheOrigin) {
  struct Case {
    int n;
    float low, high;
  };
  // The low edge is -8 * (n / 2) in whole numbers and the high edge lies 8 * (n - 1) further: 64
  // gives -256 and -256 + 504 = 248, and the odd 5 gives -16 and 16.
  for (const Case& c : {Case{64, -256.0f, 248.0f}, Case{256, -1024.0f, 1016.0f}, Case{5, -16.0f, 16.0f}}) {
    SCOPED_TRACE(c.n);
    const SeaGrid grid(c.n);
    ASSERT_EQ(grid.positions.size(), static_cast<std::size_t>(c.n * c.n));
    EXPECT_EQ(At(grid, 0, 0), glm::vec3(c.low, 0.0f, -c.low));
    EXPECT_EQ(At(grid, c.n - 1, 0), glm::vec3(c.high, 0.0f, -c.low));
    EXPECT_EQ(At(grid, 0, c.n - 1), glm::vec3(c.low, 0.0f, -c.high));
    EXPECT_EQ(At(grid, 1, 1) - At(grid, 0, 0), glm::vec3(8.0f, 0.0f, -8.0f));
  }
}

TEST(SeaGridTest, TrianglesCoverEveryCellFacingUp) {
  const SeaGrid grid(64);
  EXPECT_EQ(grid.indexCount, 6 * 63 * 63);
  ASSERT_EQ(grid.indices.size(), static_cast<std::size_t>(grid.indexCount));
  for (std::size_t t = 0; t < grid.indices.size(); t += 3) {
    const glm::vec3 a = grid.positions[grid.indices[t]];
    const glm::vec3 b = grid.positions[grid.indices[t + 1]];
    const glm::vec3 c = grid.positions[grid.indices[t + 2]];
    // A positive y means counterclockwise seen from above. The first triangle 0, 64, 1 has edges
    // (8, 0, 0) and (0, 0, -8), whose cross product is (0, 64, 0).
    ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << t / 3;
  }
  EXPECT_EQ(std::vector<std::uint32_t>(grid.indices.begin(), grid.indices.begin() + 6),
            (std::vector<std::uint32_t>{0, 64, 1, 1, 64, 65}));
}

TEST(SeaGridTest, InteriorNormalsPointUpAndTheBorderKeepsZero) {
  SeaGrid grid(8);
  for (int pass = 0; pass < 2; ++pass) {  // recomputing gives the same normals
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) {
        // Border vertices lack a neighbour on at least one side, and their normals stay zero.
        const bool border = i == 0 || j == 0 || i == 7 || j == 7;
        const glm::vec3 normal = grid.normals[static_cast<std::size_t>(i * 8 + j)];
        EXPECT_EQ(normal, border ? glm::vec3(0.0f) : glm::vec3(0.0f, 1.0f, 0.0f)) << i << "," << j;
      }
    grid.UpdateNormals();
  }
}

TEST(SeaGridTest, WavesHaveFixedAmplitudesAndPhasesAndDirectionsDrawnXThenZ) {
  RandomEngine::GetInstance().seed(1234);
  std::vector<float> expected;
  // Six waves with two draws each take 12 numbers. Seeding again replays them, so an extra draw
  // while the grid is built would shift the values that follow.
  for (int draw = 0; draw < 12; ++draw) expected.push_back(RandomFloat(-1.0f, 1.0f));
  RandomEngine::GetInstance().seed(1234);
  const SeaGrid grid(4);
  const float amps[6] = {2.5f, 2.8f, 1.9f, 3.0f, 2.7f, 2.3f};
  const float phases[6] = {10.3f, 8.0f, 10.0f, 10.5f, 9.0f, 9.5f};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(grid.waves[i].amp, amps[i]);
    EXPECT_EQ(grid.waves[i].phase, phases[i]);
    EXPECT_EQ(grid.waves[i].Xdir, expected[2 * i]);
    EXPECT_EQ(grid.waves[i].Zdir, expected[2 * i + 1]);
  }
}

TEST(SeaGridTest, ANewGridWaitsForItsFirstUpload) {
  SeaGrid grid(4);
  EXPECT_TRUE(grid.NeedsUpload());
  EXPECT_EQ(grid.vertexArray, 0u);  // nothing touches GL before the upload
}
