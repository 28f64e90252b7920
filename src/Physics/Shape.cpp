/*
 * Gives shape kinds their log names and defines the base destructor.
 */
#include "Physics/Shape.h"

Shape::~Shape() = default;

const char* ShapeKindName(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Sphere: return "Sphere";
    case ShapeKind::AABB: return "AABB";
    case ShapeKind::OBB: return "OBB";
    case ShapeKind::Plane: return "Plane";
    case ShapeKind::Segment: return "Segment";
    case ShapeKind::Triangle: return "Triangle";
    case ShapeKind::ConvexPolygon: return "ConvexPolygon";
  }
  // Reached by values that match no enumerator, such as 5.
  return "unknown";
}
