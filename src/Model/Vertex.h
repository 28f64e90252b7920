#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// The vertex shared by meshes, the OBJ reader and the GPU: 32 bytes, attributes 0 position, 1 normal, 2 uv.
struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec2 uv{0.0f};
};

static_assert(sizeof(Vertex) == 32, "Vertex is uploaded as it is and must stay 32 bytes");
