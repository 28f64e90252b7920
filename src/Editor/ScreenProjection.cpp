/*
 * Converts between world points and the pixels of a rectangle through the camera's matrices, whose
 * inverses are computed once at construction. ToPixel goes through clip space and the divide by w;
 * RayThrough goes back through ToDevice and the inverses. PixelsPerUnitAt measures the scale by
 * projecting two points with ToPixel.
 */
#include "Editor/ScreenProjection.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace {
// Clip-space w below which a point counts as at or behind the camera.
constexpr float kNearestW = 1e-5f;
}  // namespace

ScreenProjection::ScreenProjection(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& rectMin,
                                   const glm::vec2& rectSize)
    : m_view(view),
      m_projection(projection),
      m_inverseView(glm::inverse(view)),
      m_inverseProjection(glm::inverse(projection)),
      m_rectMin(rectMin),
      m_rectSize(rectSize) {}

std::optional<glm::vec2> ScreenProjection::ToPixel(const glm::vec3& world) const {
  const glm::vec4 clip = m_projection * m_view * glm::vec4(world, 1.0f);
  if (clip.w < kNearestW) return std::nullopt;
  const glm::vec2 device(clip.x / clip.w, clip.y / clip.w);
  // Device y points up and pixel y down, hence the flip: over 800 by 600 pixels at (0, 0), device
  // (0, 0.5) lands on (400, 150).
  return m_rectMin + glm::vec2((device.x + 1.0f) * 0.5f, (1.0f - device.y) * 0.5f) * m_rectSize;
}

glm::vec2 ScreenProjection::ToDevice(const glm::vec2& pixel) const {
  const glm::vec2 local = pixel - m_rectMin;
  return {2.0f * local.x / m_rectSize.x - 1.0f, 1.0f - 2.0f * local.y / m_rectSize.y};
}

Ray ScreenProjection::RayThrough(const glm::vec2& pixel) const {
  const glm::vec2 device = ToDevice(pixel);
  const glm::vec4 eye = m_inverseProjection * glm::vec4(device, -1.0f, 1.0f);
  // A perspective inverse gives x and y as they are at depth 1, so z is set to -1 without a divide
  // by w; the final 0 keeps the camera's translation out.
  const glm::vec4 direction = m_inverseView * glm::vec4(eye.x, eye.y, -1.0f, 0.0f);
  return Ray{CameraPosition(), glm::vec3(direction)};
}

glm::vec3 ScreenProjection::CameraPosition() const { return glm::vec3(m_inverseView[3]); }

float ScreenProjection::PixelsPerUnitAt(const glm::vec3& world) const {
  // The camera's right axis in world space; a step along it keeps the depth, so both points share
  // one scale.
  const glm::vec3 across(m_inverseView[0]);
  const std::optional<glm::vec2> here = ToPixel(world);
  const std::optional<glm::vec2> beside = ToPixel(world + glm::normalize(across));
  if (!here || !beside) return 0.0f;
  return glm::length(*beside - *here);
}
