#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

// The order in which Euler angles about x, y and z make one rotation; x is applied to a point first in both.
enum class EulerOrder {
  // Ry * Rz * Rx: oriented boxes and steered ships.
  RyRzRx,
  // Rz * Ry * Rx: every other Transform.
  RzRyRx,
};

// A matrix taken apart into what a Transform holds: translation, Euler degrees and scale.
struct TransformComponents {
  glm::vec3 translation{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};
};

// The rotation of the Euler angles in degrees, composed in order.
glm::mat4 EulerRotation(const glm::vec3& degrees, EulerOrder order);

// Euler degrees that compose, in order, into rotation (orthonormal, determinant 1). Of the equivalent sets the
// one nearest to nearDegrees is returned (each angle within 180 degrees of it, the other solution of the
// middle angle taken when closer), so a rotation composed from nearDegrees gives nearDegrees back. At the
// gimbal lock (middle angle +-90) the outer angle (y for RyRzRx, z for RzRyRx) keeps nearDegrees' value and x
// takes the rest.
glm::vec3 EulerFromRotation(const glm::mat3& rotation, EulerOrder order, const glm::vec3& nearDegrees);

// Translation * rotation (in order) * scale.
glm::mat4 ComposeTransform(const TransformComponents& components, EulerOrder order);

// Splits translation * rotation * scale: the translation is the last column, the scale the lengths of the first
// three (x negated for a mirroring matrix), the rotation as EulerFromRotation gives it for the normalised columns.
TransformComponents DecomposeTransform(const glm::mat4& matrix, EulerOrder order, const glm::vec3& nearDegrees);
