#pragma once

// A rectangle in framebuffer pixels, origin at the bottom left as OpenGL has it.
struct Viewport {
  // The whole current framebuffer of the window (0 by 0 before the window exists).
  Viewport();
  Viewport(int x, int y, unsigned int width, unsigned int height) : x(x), y(y), width(width), height(height) {}

  bool operator==(const Viewport& other) const {
    return x == other.x && y == other.y && width == other.width && height == other.height;
  }

  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
};
