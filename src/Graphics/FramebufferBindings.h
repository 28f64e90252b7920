#pragma once

// The framebuffers bound for drawing and for reading when it is made, bound again when it goes: a pass that
// draws into a framebuffer of its own returns to wherever the frame was being drawn (the scene target, or
// another pass's target), without knowing which.
class FramebufferBindings {
 public:
  FramebufferBindings();
  ~FramebufferBindings();
  FramebufferBindings(const FramebufferBindings&) = delete;
  FramebufferBindings& operator=(const FramebufferBindings&) = delete;

  // From now on framebuffer is bound again instead of replaced, wherever replaced was bound (replaced was
  // deleted and framebuffer made in its place).
  void Replace(unsigned int replaced, unsigned int framebuffer);

 private:
  unsigned int m_draw = 0;
  unsigned int m_read = 0;
};
