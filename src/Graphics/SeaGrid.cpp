/*
 * Builds a flat square grid in memory, then copies it to the GPU when asked. The constructor fills
 * positions, normals and indices in that order, since the normals are computed from the positions.
 * UpdateNormals and BuildIndices set m_needsUpload, Upload clears it, and Draw relies on the
 * buffers Upload made. Vertex (i, j) is stored at i * n + j throughout, with x growing with i and
 * z falling with j.
 */
#include "Graphics/SeaGrid.h"

#include <GL/glew.h>

#include <glm/geometric.hpp>

#include "Math/RandomEngine.h"

namespace {
// Amplitude and phase of the six waves; only their directions are drawn at random.
constexpr std::array<std::array<float, 2>, 6> kWaveAmpPhase{{
    {2.5f, 10.3f}, {2.8f, 8.0f}, {1.9f, 10.0f}, {3.0f, 10.5f}, {2.7f, 9.0f}, {2.3f, 9.5f}}};
}  // namespace

SeaGrid::SeaGrid(int n) : size(n) {
  for (std::size_t i = 0; i < waves.size(); ++i) {
    waves[i].amp = kWaveAmpPhase[i][0];
    waves[i].Xdir = RandomFloat(-1.0f, 1.0f);
    waves[i].Zdir = RandomFloat(-1.0f, 1.0f);
    waves[i].phase = kWaveAmpPhase[i][1];
  }
  const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  // UpdateNormals adds to what is already stored, so the normals must start at zero.
  normals.assign(count, glm::vec3(0.0f));
  positions.reserve(count);
  // For n = 64 this is -32, so x runs from -256 to 248 and z from 256 down to -248; an even grid
  // reaches one step further on one side.
  const int f = -(n / 2);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      positions.emplace_back(static_cast<float>(i + f) * kSpacing, 0.0f,
                             static_cast<float>(-f) * kSpacing - static_cast<float>(j) * kSpacing);
  UpdateNormals();
  BuildIndices();
}

SeaGrid::~SeaGrid() {
  if (vertexArray != 0) glDeleteVertexArrays(1, &vertexArray);
  if (vertexBuffer != 0) glDeleteBuffers(1, &vertexBuffer);
  if (elementBuffer != 0) glDeleteBuffers(1, &elementBuffer);
}

void SeaGrid::UpdateNormals() {
  const int n = size;
  // The outer rows and columns are left out because they lack one of the four neighbours; reading
  // it would leave the array or wrap into another row.
  for (int i = 1; i < n - 1; ++i)
    for (int j = 1; j < n - 1; ++j) {
      const int k = i * n + j;
      const glm::vec3 c = positions[k];
      const glm::vec3 e1 = positions[k + 1] - c;
      const glm::vec3 e2 = positions[k - n] - c;
      const glm::vec3 e3 = positions[k - 1] - c;
      const glm::vec3 e4 = positions[k + n] - c;
      // The neighbours are taken in turn around the vertex so that every cross product points to
      // +y. On the flat grid each is (0, 64, 0), and the result is (0, 1, 0).
      normals[k] = glm::normalize(normals[k] + glm::cross(e1, e2) + glm::cross(e2, e3) + glm::cross(e3, e4) +
                                  glm::cross(e4, e1));
    }
  m_needsUpload = true;
}

void SeaGrid::BuildIndices() {
  const std::uint32_t n = static_cast<std::uint32_t>(size);
  // For 64 vertices per side this is 6 * 63 * 63 = 23814.
  indexCount = 6 * (size - 1) * (size - 1);
  indices.clear();
  indices.reserve(static_cast<std::size_t>(indexCount));
  for (std::uint32_t a = 0; a + 1 < n; ++a)
    for (std::uint32_t b = 0; b + 1 < n; ++b) {
      const std::uint32_t k = a * n + b;
      // The order of the corners makes both triangles counter-clockwise from above. With n = 64
      // the first cell gives 0, 64, 1 and 1, 64, 65.
      indices.insert(indices.end(), {k, k + n, k + 1, k + 1, k + n, k + n + 1});
    }
  m_needsUpload = true;
}

bool SeaGrid::Upload() {
  if (!m_needsUpload) return false;
  if (vertexArray == 0) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &elementBuffer);
  }
  const auto half = static_cast<GLsizeiptr>(positions.size() * sizeof(glm::vec3));
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  // Reserves one block for both arrays, positions first. For n = 64 each half is 4096 * 12 = 49152
  // bytes, which is also the offset where the normals begin.
  glBufferData(GL_ARRAY_BUFFER, 2 * half, nullptr, GL_STATIC_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, half, positions.data());
  glBufferSubData(GL_ARRAY_BUFFER, half, half, normals.data());
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), reinterpret_cast<const void*>(half));
  glEnableVertexAttribArray(1);
  // The vertex array records the element buffer binding.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  m_needsUpload = false;
  return true;
}

void SeaGrid::Draw() const {
  if (vertexArray == 0) return;
  glBindVertexArray(vertexArray);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}
