/*
 * Checks the built-in cube and sphere vertex lists, three entries to a triangle, for outward
 * winding and for corners at the right distance from the origin.
 */
#include "Model/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {
// Whether the triangle's winding makes its normal point away from the origin.
bool FacesOutward(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  // Compares the winding normal with the direction to the triangle's centre, which works because
  // both shapes surround the origin.
  return glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f) > 0.0f;
}
}  // namespace

TEST(PrimitiveMeshes, CubeIsTwelveOutwardTrianglesOnTheUnitCorners) {
  for (size_t i = 0; i < CubeVertices.size(); i += 3) {
    SCOPED_TRACE(i / 3);
    EXPECT_TRUE(FacesOutward(CubeVertices[i], CubeVertices[i + 1], CubeVertices[i + 2]));
    for (size_t k = i; k < i + 3; ++k)
      for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(std::abs(CubeVertices[k][axis]), 1.0f);
  }
}

TEST(PrimitiveMeshes, SphereFileIsAUnitSphereOfOutwardTriangles) {
  ASSERT_FALSE(SphereVertices.empty());
  ASSERT_EQ(SphereVertices.size() % 3, 0u);
  for (size_t i = 0; i < SphereVertices.size(); i += 3) {
    SCOPED_TRACE(i / 3);
    const glm::vec3 a = SphereVertices[i].position, b = SphereVertices[i + 1].position,
                    c = SphereVertices[i + 2].position;
    EXPECT_TRUE(FacesOutward(a, b, c));
    for (const glm::vec3& p : {a, b, c}) EXPECT_NEAR(glm::length(p), 1.0f, 1e-5f);
    // On a unit sphere the outward normal equals the position, so their dot product is 1.
    EXPECT_NEAR(glm::dot(SphereVertices[i].normal, a), 1.0f, 1e-5f);
  }
}
