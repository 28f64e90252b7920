#pragma once

#include <cstdint>

// One sub-mesh's GPU objects, made by Mesh::Upload and deleted by whoever owns the list.
struct MeshBuffers {
  std::uint32_t vao = 0;
  std::uint32_t vbo = 0;
  std::uint32_t ebo = 0;
};
