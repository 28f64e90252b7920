#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// An off-screen, 4x multisampled colour and depth target of a fixed size, for drawing in tests and reading
// the pixels back. Multisampled pixels cannot be read directly: Read resolves them into a single-sample
// framebuffer first. Making a capture and reading leave the caller's framebuffer bindings as they were (Bind
// changes them). Needs a current GL context.
class FrameCapture {
 public:
  FrameCapture(int width, int height);
  ~FrameCapture();
  FrameCapture(const FrameCapture&) = delete;
  FrameCapture& operator=(const FrameCapture&) = delete;

  // Binds the target for drawing with a viewport over all of it.
  void Bind() const;
  // Resolves and reads the whole target; later Pixel calls look at this copy.
  void Read();
  // Resolves and reads, over this capture's size, the frame being drawn as the window will show it after the
  // swap: the framebuffer bound for drawing (the game window's scene target during a frame), or the back
  // buffer when that is framebuffer 0.
  void ReadWindow();
  // The RGBA bytes of pixel (x, y) of the last Read, origin at the bottom left.
  std::array<std::uint8_t, 4> Pixel(int x, int y) const;

  // Writes the last Read as an RGBA PNG, top row first (making the folders); with step 2 every second pixel
  // of every second row (half size). False when it cannot.
  bool WritePng(const std::string& path, int step = 1) const;

  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  // Resolves source's colour into the single-sample copy and reads it; the bindings stay as they were.
  void ResolveFrom(GLuint source);

  int m_width, m_height;
  GLuint m_multisampled = 0, m_colour = 0, m_depth = 0;
  GLuint m_resolved = 0, m_resolvedColour = 0;
  std::vector<std::uint8_t> m_pixels;
};
