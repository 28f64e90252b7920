/*
 * Draws go into a multisampled framebuffer, and a blit resolves its colour into a second,
 * single-sample one from which the pixels are copied to memory. Read and ReadWindow each hand a
 * source framebuffer to ResolveFrom, which fills m_pixels. Pixel and WritePng work on that copy
 * alone, so a read has to come before them, and later drawing does not show until the next read.
 */
#include "support/FrameCapture.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>

#include "Graphics/FramebufferBindings.h"

FrameCapture::FrameCapture(int width, int height) : m_width(width), m_height(height) {
  // Made after a frame was drawn, the capture must not take the frame's framebuffer away from a later read.
  const FramebufferBindings previous;
  glGenRenderbuffers(1, &m_colour);
  glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &m_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
  // The depth buffer needs the same sample count as the colour buffer, or the framebuffer is
  // incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &m_multisampled);
  glBindFramebuffer(GL_FRAMEBUFFER, m_multisampled);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);

  glGenRenderbuffers(1, &m_resolvedColour);
  glBindRenderbuffer(GL_RENDERBUFFER, m_resolvedColour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &m_resolved);
  glBindFramebuffer(GL_FRAMEBUFFER, m_resolved);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolvedColour);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

FrameCapture::~FrameCapture() {
  // Deleting a bound framebuffer binds 0 in its place; any other binding stays.
  const GLuint framebuffers[] = {m_multisampled, m_resolved};
  const GLuint renderbuffers[] = {m_colour, m_depth, m_resolvedColour};
  glDeleteFramebuffers(2, framebuffers);
  glDeleteRenderbuffers(3, renderbuffers);
}

void FrameCapture::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, m_multisampled);
  glViewport(0, 0, m_width, m_height);
}

void FrameCapture::Read() { ResolveFrom(m_multisampled); }

void FrameCapture::ReadWindow() {
  GLint drawn = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawn));
  // The back buffer holds the frame until the swap. The read buffer is state of the framebuffer
  // bound for reading, so the bind above has to come first.
  if (drawn == 0) glReadBuffer(GL_BACK);
  ResolveFrom(static_cast<GLuint>(drawn));
}

void FrameCapture::ResolveFrom(GLuint source) {
  const FramebufferBindings previous;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolved);
  // Resolving samples needs source and target rectangles of equal size, so nothing is scaled here.
  glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // glReadPixels takes its pixels from the read framebuffer, so the blit's target now becomes the
  // source.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolved);
  m_pixels.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
}

std::array<std::uint8_t, 4> FrameCapture::Pixel(int x, int y) const {
  // Rows lie without padding, four bytes a pixel: at width 320, pixel (2, 1) starts at (320 + 2) *
  // 4 = 1288.
  const size_t at = (static_cast<size_t>(y) * m_width + x) * 4;
  return {m_pixels[at], m_pixels[at + 1], m_pixels[at + 2], m_pixels[at + 3]};
}

bool FrameCapture::WritePng(const std::string& path, int step) const {
  if (m_pixels.empty() || step < 1) return false;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  const int width = m_width / step;
  const int height = m_height / step;
  std::vector<std::uint8_t> image(static_cast<size_t>(width) * height * 4);
  // The read-back starts at the bottom row; the picture is written top row first.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // At height 1080 and step 2, y = 0 takes row 1079 and y = 539 takes row 1.
      const std::array<std::uint8_t, 4> pixel = Pixel(x * step, m_height - 1 - y * step);
      std::copy(pixel.begin(), pixel.end(), image.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 4);
    }
  return stbi_write_png(path.c_str(), width, height, 4, image.data(), width * 4) != 0;
}
