/*
 * Asks OpenGL for the draw and read framebuffer names on construction and binds both again on
 * destruction.
 */
#include "Graphics/FramebufferBindings.h"

#include <GL/glew.h>

namespace {
unsigned int BoundFramebuffer(GLenum binding) {
  GLint name = 0;
  glGetIntegerv(binding, &name);
  return static_cast<unsigned int>(name);
}
}  // namespace

FramebufferBindings::FramebufferBindings()
    : m_draw(BoundFramebuffer(GL_DRAW_FRAMEBUFFER_BINDING)), m_read(BoundFramebuffer(GL_READ_FRAMEBUFFER_BINDING)) {}

FramebufferBindings::~FramebufferBindings() {
  // Bound separately, as GL_FRAMEBUFFER would set both targets to one name.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_draw);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_read);
}

void FramebufferBindings::Replace(unsigned int replaced, unsigned int framebuffer) {
  if (m_draw == replaced) m_draw = framebuffer;
  if (m_read == replaced) m_read = framebuffer;
}
