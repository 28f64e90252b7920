/*
 * Constructs triangles, keeping the corner order because it defines the winding.
 */
#include "Physics/Triangle.h"

Triangle::Triangle() : Shape(ShapeKind::Triangle) {}

Triangle::Triangle(const glm::vec3& first, const glm::vec3& second, const glm::vec3& third)
    : Shape(ShapeKind::Triangle), a(first), b(second), c(third) {}
