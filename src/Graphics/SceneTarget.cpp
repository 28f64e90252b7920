#include "Graphics/SceneTarget.h"

#include <GL/glew.h>

#include <string>

#include "Core/Log.h"
#include "Graphics/CurrentContext.h"
#include "Graphics/FramebufferBindings.h"

SceneTarget::~SceneTarget() {
  // At the process's end the context may be gone already; its objects went with it.
  if (m_framebuffer && HasCurrentGlContext()) Release();
}

void SceneTarget::Resize(unsigned int width, unsigned int height) {
  if (width == 0 || height == 0 || (width == m_width && height == m_height)) return;
  m_width = width;
  m_height = height;
  if (!m_framebuffer) return;
  // Whoever drew into the old buffers draws into the new ones; any other binding stays.
  FramebufferBindings previous;
  const unsigned int old = m_framebuffer;
  Release();
  Make();
  previous.Replace(old, m_framebuffer);
}

void SceneTarget::Bind() {
  if (!m_framebuffer) Make();
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

void SceneTarget::Make() {
  const auto width = static_cast<GLsizei>(m_width);
  const auto height = static_cast<GLsizei>(m_height);
  glGenRenderbuffers(1, &m_colour);
  glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &m_depthStencil);
  glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &m_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::CoreError("The " + std::to_string(m_width) + " by " + std::to_string(m_height) +
                   " multisampled scene target is incomplete; frames will not show");
}

void SceneTarget::ResolveToWindow() {
  if (!m_framebuffer) return;
  const auto width = static_cast<GLint>(m_width);
  const auto height = static_cast<GLint>(m_height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  // A blit is cut by the scissor box: the whole frame goes over.
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  if (scissor) glDisable(GL_SCISSOR_TEST);
  // Same rectangle on both sides, as a multisample resolve requires; a window of another size clips it.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

void SceneTarget::Release() {
  if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
  if (m_colour) glDeleteRenderbuffers(1, &m_colour);
  if (m_depthStencil) glDeleteRenderbuffers(1, &m_depthStencil);
  m_framebuffer = m_colour = m_depthStencil = 0;
}
