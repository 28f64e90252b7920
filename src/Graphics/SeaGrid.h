#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

// One sine wave of the sea, named as the "surface" shader's uniforms name it; the direction is not normalised.
struct WaveRecord {
  float amp = 0.0f;
  float Xdir = 0.0f;
  float Zdir = 0.0f;
  float phase = 0.0f;
};

// The sea mesh: a flat N by N grid on y = 0 with spacing 8, its triangle list and six wave records that the
// "surface" shader moves it by. The CPU side is built at once; the GL objects are made and filled by Upload,
// which does work only when the grid changed since the last upload.
class SeaGrid {
 public:
  // Vertex spacing along x and z.
  static constexpr float kSpacing = 8.0f;

  // The grid of n vertices per side (n >= 2), new random wave directions, its normals and its indices.
  explicit SeaGrid(int n);
  // Deletes the GL objects, when any were made.
  ~SeaGrid();
  SeaGrid(const SeaGrid&) = delete;
  SeaGrid& operator=(const SeaGrid&) = delete;

  // Recomputes the interior normals from the four neighbours; border normals stay (0, 0, 0). Marks the grid
  // for upload.
  void UpdateNormals();
  // Fills the triangle list: two triangles per cell, both facing +y.
  void BuildIndices();
  // Makes the GL objects on first use and uploads positions then normals (attributes 0 and 1) and the
  // indices, when the grid changed since the last upload. Returns whether it uploaded. Needs a GL context.
  bool Upload();
  // Whether the next Upload has work to do.
  bool NeedsUpload() const { return m_needsUpload; }
  // Draws the grid as one indexed draw (after an Upload); the program must be in use.
  void Draw() const;

  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::uint32_t vertexArray = 0;
  std::uint32_t vertexBuffer = 0;
  std::uint32_t elementBuffer = 0;
  // 6 x (N - 1) x (N - 1).
  int indexCount = 0;
  std::vector<std::uint32_t> indices;
  // N, vertices per side.
  int size = 0;
  std::array<WaveRecord, 6> waves;

 private:
  bool m_needsUpload = true;
};
