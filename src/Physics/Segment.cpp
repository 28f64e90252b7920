/*
 * Constructs segments, tagging the base with their kind and keeping the endpoints as given.
 */
#include "Physics/Segment.h"

Segment::Segment() : Shape(ShapeKind::Segment) {}

Segment::Segment(const glm::vec3& start, const glm::vec3& end) : Shape(ShapeKind::Segment), a(start), b(end) {}
