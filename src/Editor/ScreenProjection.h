#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Physics/Ray.h"

// A camera's view and perspective projection over a screen rectangle in pixels (y downwards): world points to
// pixels and pixels to rays into the world.
class ScreenProjection {
 public:
  // The camera's matrices over the rectangle at rectMin of rectSize pixels.
  ScreenProjection(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& rectMin,
                   const glm::vec2& rectSize);

  // The pixel a world point is seen at; none for a point at or behind the camera.
  std::optional<glm::vec2> ToPixel(const glm::vec3& world) const;
  // The normalised device point (x and y from -1 to 1, y upwards) of a pixel.
  glm::vec2 ToDevice(const glm::vec2& pixel) const;
  // The ray from the camera's position through a pixel: the device point on the near plane taken back through
  // the inverse projection, then the inverse view, as a direction (not normalised).
  Ray RayThrough(const glm::vec2& pixel) const;
  // The camera's position: where the inverse view takes the origin.
  glm::vec3 CameraPosition() const;
  // Pixels that one world unit across the view covers at a world point (its distance from the camera); 0 at or
  // behind the camera.
  float PixelsPerUnitAt(const glm::vec3& world) const;

  // The rectangle's size in pixels.
  glm::vec2 RectSize() const { return m_rectSize; }

 private:
  glm::mat4 m_view;
  glm::mat4 m_projection;
  glm::mat4 m_inverseView;
  glm::mat4 m_inverseProjection;
  glm::vec2 m_rectMin;
  glm::vec2 m_rectSize;
};
