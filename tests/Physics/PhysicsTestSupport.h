#pragma once

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Physics/AABB.h"
#include "Physics/ConvexPolygon.h"
#include "Physics/OBB.h"

// A volume whose owner stands at a fixed position and rotation, as the owner's Transform would place it.
template <class Volume>
class Placed : public Volume {
 public:
  Placed(const Volume& volume, const glm::vec3& ownerPosition, const glm::vec3& ownerEulerDegrees = glm::vec3(0.0f))
      : Volume(volume), m_position(ownerPosition), m_rotation(OBB::RotationFromEuler(ownerEulerDegrees)) {}
  glm::vec3 GetOwnerPosition() const override { return m_position; }
  glm::mat4 GetOwnerRotationMatrix() const override { return m_rotation; }

 private:
  glm::vec3 m_position;
  glm::mat4 m_rotation;
};

// The 36 vertices of the cube with corners at plus or minus 1, as a mesh lists them.
inline std::vector<glm::vec3> CubeVertices() {
  return ConvexPolygon::BoxTriangles(AABB(glm::vec3(-1.0f), glm::vec3(1.0f)).GetCorners());
}

// A cube polygon of the given half size at the given owner-frame position.
inline ConvexPolygon CubePolygon(const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f)) {
  return ConvexPolygon(CubeVertices(), scale, position);
}

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline bool HasNaN(const glm::vec3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }
