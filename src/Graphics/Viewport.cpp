/*
 * Sizes a default viewport to the window's framebuffer, keeping its origin at 0, 0.
 */
#include "Graphics/Viewport.h"

#include "Graphics/Window.h"

Viewport::Viewport() {
  const auto [framebufferWidth, framebufferHeight] = Window::GetInstance().GetFramebufferSize();
  width = framebufferWidth;
  height = framebufferHeight;
}
