/*
 * Pins the number and the printed name that seven shape primitives report through their common
 * base, so that a reordered enum or a changed name is noticed.
 */
#include "Physics/Shape.h"

#include <gtest/gtest.h>

#include "Physics/AABB.h"
#include "Physics/ConvexPolygon.h"
#include "Physics/OBB.h"
#include "Physics/Plane.h"
#include "Physics/Segment.h"
#include "Physics/Sphere.h"
#include "Physics/Triangle.h"

TEST(Shape, EachPrimitiveCarriesItsFixedKindNumber) {
  struct Case {
    const Shape& shape;
    int number;
    const char* name;
  };
  const Sphere sphere;
  const AABB box;
  const OBB obb;
  const Plane plane;
  const Segment segment;
  const Triangle triangle;
  const ConvexPolygon polygon;
  const Case cases[] = {{sphere, 0, "Sphere"}, {box, 1, "AABB"},         {obb, 2, "OBB"},
                        {plane, 3, "Plane"},   {segment, 4, "Segment"}, {triangle, 6, "Triangle"},
                        {polygon, 7, "ConvexPolygon"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(c.shape.kind), c.number);
    EXPECT_STREQ(ShapeKindName(c.shape.kind), c.name);
  }
  // The table goes from 4 straight to 6; the number 5 between them has to give the fallback name,
  // not a neighbour's.
  EXPECT_STREQ(ShapeKindName(static_cast<ShapeKind>(5)), "unknown");
}
