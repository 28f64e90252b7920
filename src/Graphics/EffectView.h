#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Graphics/Viewport.h"

class Camera;

// What the sea, sky, particles, fog and debug shapes need to know about the camera of one view.
struct EffectView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 front{0.0f, 0.0f, -1.0f};
  // The view's rectangle (x, y, width, height) in framebuffer pixels; particle sizes are scaled by its height.
  glm::vec4 viewport{0.0f, 0.0f, 1920.0f, 1080.0f};
};

// The view of camera (its matrices, position and basis as they stand) over viewport.
EffectView EffectViewOf(const Camera& camera, const Viewport& viewport);
