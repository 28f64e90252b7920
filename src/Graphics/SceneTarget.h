#pragma once

// The multisampled framebuffer every frame of the game is drawn into: 4-sample colour and depth-stencil
// renderbuffers at the window's framebuffer size, resolved into the window's own single-sample back buffer
// before each swap. The window itself is made without multisampling, which software OpenGL opens far faster.
// Owns its GL objects; they are made on first use, in the context current then.
class SceneTarget {
 public:
  // Samples per pixel of the colour and depth-stencil buffers.
  static constexpr int kSamples = 4;

  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // Sets the size the buffers have from now on; buffers already made are remade at once when it changes.
  // A zero width or height is ignored.
  void Resize(unsigned int width, unsigned int height);
  // Binds the target for drawing and reading, making its buffers first when there are none.
  void Bind();
  // Resolves the target's colour into the back buffer of framebuffer 0 at the same pixels (nothing when the
  // target was never bound), then binds the target again. Leaves the viewport and every other state as it was.
  void ResolveToWindow();
  // Deletes the GL objects while their context is still current; the next Bind makes them again.
  void Release();

  // The framebuffer name, 0 before the first Bind.
  unsigned int Framebuffer() const { return m_framebuffer; }
  unsigned int Width() const { return m_width; }
  unsigned int Height() const { return m_height; }

 private:
  void Make();

  unsigned int m_width = 1920;
  unsigned int m_height = 1080;
  unsigned int m_framebuffer = 0;
  unsigned int m_colour = 0;
  unsigned int m_depthStencil = 0;
};
