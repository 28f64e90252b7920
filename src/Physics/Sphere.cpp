/*
 * Builds spheres, fits them to point sets and offers the size and position operations shared by
 * volumes. The centre stays relative to the owner, and only GetWorldCenter adds the owner's
 * position.
 */
#include "Physics/Sphere.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Core/Log.h"

Sphere::Sphere() : VolumeShape(ShapeKind::Sphere) {}

Sphere::Sphere(const glm::vec3& sphereCenter, float sphereRadius)
    : VolumeShape(ShapeKind::Sphere), center(sphereCenter), radius(sphereRadius) {}

Sphere::Sphere(const std::vector<glm::vec3>& points, const glm::mat4& m) : VolumeShape(ShapeKind::Sphere) {
  if (points.empty()) {
    Log::CoreWarn("Sphere: fitted to an empty point list; it gets radius 0 at the origin");
    return;
  }
  std::vector<glm::vec3> moved;
  moved.reserve(points.size());
  glm::vec3 sum(0.0f);
  for (const glm::vec3& p : points) {
    // The fourth component 1 lets the translation part of m take effect.
    moved.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
    sum += moved.back();
  }
  // The mean is not the centre of the smallest enclosing sphere: x values 0, 0 and 3 give centre 1
  // and radius 2, where 1.5 would do.
  center = sum * (1.0f / static_cast<float>(moved.size()));
  float largestSquared = 0.0f;
  for (const glm::vec3& p : moved) {
    const glm::vec3 offset = p - center;
    // Comparing squared distances leaves a single square root for the end.
    largestSquared = std::max(largestSquared, glm::dot(offset, offset));
  }
  radius = std::sqrt(largestSquared);
}

void Sphere::Translate(const glm::vec3& d) { center += d; }

glm::vec3 Sphere::GetWorldCenter() const { return center + GetOwnerPosition(); }

glm::vec3 Sphere::GetCenter() const { return center; }

void Sphere::Scale(const glm::vec3& v) { radius += v.x; }

glm::vec3 Sphere::GetHalfExtents() const { return glm::vec3(radius); }

void Sphere::SetCenter(const glm::vec3& c) { center = c; }

void Sphere::SetHalfExtents(const glm::vec3& h) { radius = h.x; }

float Sphere::GetVolume() const { return radius * radius * (radius * 4.1887903f); }
