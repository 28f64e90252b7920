#include "Math/ViewFrustum.h"

#include <glm/geometric.hpp>

ViewFrustum::ViewFrustum(const glm::mat4& worldToClip) {
  // Rows of the matrix (glm stores columns): a point is inside when -w <= x, y, z <= w in clip space.
  const glm::mat4 rows = glm::transpose(worldToClip);
  const glm::vec4 w = rows[3];
  for (int axis = 0; axis < 3; ++axis) {
    m_planes[static_cast<std::size_t>(2 * axis)] = w + rows[axis];
    m_planes[static_cast<std::size_t>(2 * axis + 1)] = w - rows[axis];
  }
  for (glm::vec4& plane : m_planes) {
    const float length = glm::length(glm::vec3(plane));
    if (length > 0.0f) plane /= length;
  }
}

bool ViewFrustum::MayShowSphere(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& plane : m_planes)
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  return true;
}
