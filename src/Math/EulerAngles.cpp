#include "Math/EulerAngles.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr double kDegreesPerRadian = 57.29577951308232;
// Below this cosine of the middle angle the outer and inner angles are no longer told apart in float data.
constexpr double kGimbalCosine = 1e-6;

double Degrees(double radians) { return radians * kDegreesPerRadian; }

// angle moved by whole turns to lie within half a turn of near.
double Nearest(double angle, double near) { return angle - 360.0 * std::round((angle - near) / 360.0); }

glm::dvec3 NearestSet(const glm::dvec3& angles, const glm::dvec3& near) {
  return {Nearest(angles.x, near.x), Nearest(angles.y, near.y), Nearest(angles.z, near.z)};
}

double Distance(const glm::dvec3& a, const glm::dvec3& b) {
  const glm::dvec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Entry of the rotation at a row and column.
double At(const glm::mat3& m, int row, int column) { return static_cast<double>(m[column][row]); }

glm::mat4 ComposeEulerRotation(const glm::vec3& degrees, EulerOrder order) {
  const glm::mat4 identity(1.0f);
  const glm::mat4 rx = glm::rotate(identity, degrees.x * kRadiansPerDegree, glm::vec3(1.0f, 0.0f, 0.0f));
  const glm::mat4 ry = glm::rotate(identity, degrees.y * kRadiansPerDegree, glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::mat4 rz = glm::rotate(identity, degrees.z * kRadiansPerDegree, glm::vec3(0.0f, 0.0f, 1.0f));
  return order == EulerOrder::RyRzRx ? ry * rz * rx : rz * ry * rx;
}
}  // namespace

glm::mat4 EulerRotation(const glm::vec3& degrees, EulerOrder order) {
  // A collision pass asks for each body's rotation once per pair it is in: recent answers are kept, found by the
  // exact bits of the angles, so a kept answer is the very one ComposeEulerRotation gives.
  struct Kept {
    std::array<uint32_t, 3> bits{};
    EulerOrder order = EulerOrder::RzRyRx;
    bool filled = false;
    glm::mat4 rotation{1.0f};
  };
  thread_local std::array<Kept, 64> kept;
  std::array<uint32_t, 3> bits;
  std::memcpy(bits.data(), &degrees.x, sizeof(float));
  std::memcpy(bits.data() + 1, &degrees.y, sizeof(float));
  std::memcpy(bits.data() + 2, &degrees.z, sizeof(float));
  const uint64_t hash = ((bits[0] * 0x9e3779b97f4a7c15ull) ^ (bits[1] * 0xc2b2ae3d27d4eb4full) ^
                         (bits[2] * 0x165667b19e3779f9ull) ^ static_cast<uint64_t>(order)) *
                        0xff51afd7ed558ccdull;
  Kept& slot = kept[hash >> 58];
  if (slot.filled && slot.bits == bits && slot.order == order) return slot.rotation;
  slot = {bits, order, true, ComposeEulerRotation(degrees, order)};
  return slot.rotation;
}

glm::vec3 EulerFromRotation(const glm::mat3& m, EulerOrder order, const glm::vec3& nearDegrees) {
  const glm::dvec3 near(nearDegrees);
  glm::dvec3 first;
  glm::dvec3 second;
  if (order == EulerOrder::RzRyRx) {
    // Column 0 is (cy cz, cy sz, -sy); row 2 is (-sy, cy sx, cy cx).
    const double cosY = std::sqrt(At(m, 2, 1) * At(m, 2, 1) + At(m, 2, 2) * At(m, 2, 2));
    const double y = Degrees(std::atan2(-At(m, 2, 0), cosY));
    if (cosY < kGimbalCosine) {
      // Only x - z (y = +90) or x + z (y = -90) is fixed by the matrix.
      const double z = near.z;
      const double x = At(m, 2, 0) < 0.0 ? Degrees(std::atan2(At(m, 0, 1), At(m, 1, 1))) + z
                                           : Degrees(std::atan2(-At(m, 0, 1), At(m, 1, 1))) - z;
      return glm::vec3(NearestSet({x, y, z}, near));
    }
    first = {Degrees(std::atan2(At(m, 2, 1), At(m, 2, 2))), y, Degrees(std::atan2(At(m, 1, 0), At(m, 0, 0)))};
    second = {first.x + 180.0, 180.0 - y, first.z + 180.0};
  } else {
    // Column 0 is (cy cz, sz, -sy cz); row 1 is (sz, cz cx, -cz sx).
    const double cosZ = std::sqrt(At(m, 1, 1) * At(m, 1, 1) + At(m, 1, 2) * At(m, 1, 2));
    const double z = Degrees(std::atan2(At(m, 1, 0), cosZ));
    if (cosZ < kGimbalCosine) {
      // Only x + y (z = +90) or x - y (z = -90) is fixed by the matrix.
      const double y = near.y;
      const double x = At(m, 1, 0) > 0.0 ? Degrees(std::atan2(At(m, 0, 2), At(m, 2, 2))) - y
                                           : Degrees(std::atan2(At(m, 2, 1), At(m, 0, 1))) + y;
      return glm::vec3(NearestSet({x, y, z}, near));
    }
    first = {Degrees(std::atan2(-At(m, 1, 2), At(m, 1, 1))), Degrees(std::atan2(-At(m, 2, 0), At(m, 0, 0))), z};
    second = {first.x + 180.0, first.y + 180.0, 180.0 - z};
  }
  first = NearestSet(first, near);
  second = NearestSet(second, near);
  return glm::vec3(Distance(second, near) < Distance(first, near) ? second : first);
}

glm::mat4 ComposeTransform(const TransformComponents& components, EulerOrder order) {
  const glm::mat4 identity(1.0f);
  return glm::translate(identity, components.translation) * EulerRotation(components.rotation, order) *
         glm::scale(identity, components.scale);
}

TransformComponents DecomposeTransform(const glm::mat4& matrix, EulerOrder order, const glm::vec3& nearDegrees) {
  TransformComponents components;
  components.translation = glm::vec3(matrix[3]);
  glm::mat3 rotation;
  for (int column = 0; column < 3; ++column) {
    const glm::vec3 axis(matrix[column]);
    components.scale[column] = glm::length(axis);
    rotation[column] = components.scale[column] > 0.0f ? axis / components.scale[column] : axis;
  }
  if (glm::determinant(rotation) < 0.0f) {
    components.scale.x = -components.scale.x;
    rotation[0] = -rotation[0];
  }
  components.rotation = EulerFromRotation(rotation, order, nearDegrees);
  return components;
}
