#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Physics/VolumeShape.h"

// A sphere volume: a centre relative to the owner's position and a radius.
class Sphere : public VolumeShape {
 public:
  // Centre (0, 0, 0), radius 0.
  Sphere();
  // The sphere with the given owner-frame centre and radius.
  Sphere(const glm::vec3& sphereCenter, float sphereRadius);
  // Fits a sphere to the points moved by m: centre at their mean, radius the largest distance from it.
  // An empty list gives radius 0 at the origin (reported through the log), which the tests treat as degenerate.
  Sphere(const std::vector<glm::vec3>& points, const glm::mat4& m);

  // Moves the centre by d.
  void Translate(const glm::vec3& d);
  // Centre plus the owner's position.
  glm::vec3 GetWorldCenter() const;
  // Centre in the owner frame.
  glm::vec3 GetCenter() const;
  // Adds v.x to the radius (the y and z components are ignored).
  void Scale(const glm::vec3& v);
  // (radius, radius, radius).
  glm::vec3 GetHalfExtents() const;
  // Sets the owner-frame centre.
  void SetCenter(const glm::vec3& c);
  // Sets the radius to h.x.
  void SetHalfExtents(const glm::vec3& h);
  // 4/3 pi r^3.
  float GetVolume() const;

  // Centre relative to the owner's position.
  glm::vec3 center{0.0f};
  // Radius; a sphere of radius 0 or less is degenerate for the collision tests.
  float radius = 0.0f;
};
