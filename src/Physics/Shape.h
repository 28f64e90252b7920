#pragma once

#include <cstdint>

// The kind of a geometric primitive; the collision tests and the debug drawing switch on it (5 is not used).
enum class ShapeKind : std::int32_t {
  Sphere = 0,
  AABB = 1,
  OBB = 2,
  Plane = 3,
  Segment = 4,
  Triangle = 6,
  ConvexPolygon = 7,
};

// Readable name of a shape kind for log lines ("Sphere", "AABB", ...; "unknown" for other values).
const char* ShapeKindName(ShapeKind kind);

// Base of every geometric primitive: it only records which kind of shape it is.
class Shape {
 public:
  explicit Shape(ShapeKind shapeKind) : kind(shapeKind) {}
  virtual ~Shape();

  // Which primitive this is; fixed by the derived class.
  ShapeKind kind;

 protected:
  Shape(const Shape&) = default;
  Shape& operator=(const Shape&) = default;
};
