#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// The six bounding planes of a camera's view volume, taken from its world-to-clip matrix (projection times
// view), for leaving out of a draw what cannot show in the view.
class ViewFrustum {
 public:
  // The volume that worldToClip maps into the clip cube.
  explicit ViewFrustum(const glm::mat4& worldToClip);

  // False only when the sphere lies wholly outside one of the planes (it then covers no pixel of the view);
  // true for a sphere that is inside or that crosses the volume's boundary.
  bool MayShowSphere(const glm::vec3& centre, float radius) const;

 private:
  // Each plane as (normal, offset) with unit normal pointing inwards: inside where dot(n, p) + d >= 0.
  std::array<glm::vec4, 6> m_planes;
};
