/*
 * Blits the window's back buffer into a temporary framebuffer, reads that into memory, then flips
 * and optionally thins the rows on the CPU before saving, and returns whether the PNG was written.
 */
#pragma once

#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Writes the window's back buffer, resolved from its multisamples, as a PNG (top row first, opaque); with step
// 2 every second pixel of every second row, half size. Needs the window's context current.
inline bool WriteWindowScreenshot(const std::string& path, int width, int height, int step = 1) {
  GLuint framebuffer = 0, colour = 0;
  glGenFramebuffers(1, &framebuffer);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Both rectangles have the same size because a multisample resolve cannot scale; step is applied
  // later, on the pixels read back.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Without this switch glReadPixels would still read from the window.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Binds the window again for both reading and drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &colour);
  glDeleteFramebuffers(1, &framebuffer);
  // The division drops a remainder: width 1281 with step 2 gives 640 columns.
  const int outWidth = width / step;
  const int outHeight = height / step;
  std::vector<unsigned char> image(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) * 4);
  // OpenGL's first row is the bottom one, so rows are taken from the end: with height 720 and step
  // 2, output row 1 comes from row 717.
  for (int y = 0; y < outHeight; ++y)
    for (int x = 0; x < outWidth; ++x)
      for (int c = 0; c < 4; ++c)
        image[(static_cast<size_t>(y) * outWidth + x) * 4 + c] =
            c == 3 ? 255 : pixels[(static_cast<size_t>(height - 1 - y * step) * width + x * step) * 4 + c];
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent folder to create.
  if (!parent.empty()) std::filesystem::create_directories(parent);
  if (stbi_write_png(path.c_str(), outWidth, outHeight, 4, image.data(), outWidth * 4)) return true;
  std::fprintf(stderr, "could not write %s\n", path.c_str());
  return false;
}
