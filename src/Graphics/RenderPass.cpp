/*
 * Keeps one off-screen framebuffer per player, keyed by player index, and draws a camera's view
 * into it. Render looks up the player's viewport, has CreateTarget build or rebuild the target
 * when it is absent or its size differs, then clears it and hands the drawing to the caller's
 * callback. The colour texture it returns still belongs to the pass. The calls here need a current
 * GL context.
 */
#include "Graphics/RenderPass.h"

#include <GL/glew.h>

#include <string>

#include "Graphics/FramebufferBindings.h"
#include "Graphics/Window.h"

namespace {
// Looks the viewport up by its built name, so index 1 finds "Player1". A viewport with no area,
// say 800 by 0, counts as missing, so no zero-sized texture is ever requested.
const Viewport* FindPlayerViewport(unsigned int playerIndex) {
  const auto& viewports = Window::GetInstance().GetViewports();
  const auto found = viewports.find("Player" + std::to_string(playerIndex));
  if (found == viewports.end() || found->second.width == 0 || found->second.height == 0) return nullptr;
  return &found->second;
}
}  // namespace

RenderPass::RenderPass() { Setup(); }

void RenderPass::Setup() {
  cullFace = GL_BACK;
  clearMask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
}

// A name of 0 means the object was never made. Resetting the struct afterwards makes a second call
// harmless.
void RenderPass::Release(Target& target) {
  if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
  if (target.colourTexture) glDeleteTextures(1, &target.colourTexture);
  if (target.depthRenderbuffer) glDeleteRenderbuffers(1, &target.depthRenderbuffer);
  target = Target{};
}

void RenderPass::ReleaseTargets() {
  for (auto& [index, target] : m_targets) Release(target);
  m_targets.clear();
}

// The old target goes before the viewport is looked up, so a player whose viewport has vanished
// keeps no stale target.
void RenderPass::CreateTarget(unsigned int playerIndex) {
  const auto existing = m_targets.find(playerIndex);
  if (existing != m_targets.end()) {
    Release(existing->second);
    m_targets.erase(existing);
  }
  const Viewport* viewport = FindPlayerViewport(playerIndex);
  if (!viewport) return;
  // Holds the caller's framebuffer bindings until this function returns, since the new framebuffer
  // has to be bound to be set up.
  const FramebufferBindings previous;
  Target target;
  target.width = viewport->width;
  target.height = viewport->height;
  const auto width = static_cast<GLsizei>(target.width);
  const auto height = static_cast<GLsizei>(target.height);
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glGenTextures(1, &target.colourTexture);
  glBindTexture(GL_TEXTURE_2D, target.colourTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps. With only level 0 allocated, the texture would
  // be incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &target.depthRenderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, target.depthRenderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depthRenderbuffer);
  glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target.colourTexture, 0);
  const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
  glDrawBuffers(1, &drawBuffer);
  m_targets[playerIndex] = target;
}

unsigned int RenderPass::Render(const std::shared_ptr<Camera>& camera, unsigned int playerIndex, const DrawView& drawView) {
  const Viewport* viewport = FindPlayerViewport(playerIndex);
  if (!viewport) return 0;
  const Target* target = GetTarget(playerIndex);
  // Only the size matters: a viewport going from 800 to 1024 wide forces a rebuild, while one that
  // merely moves keeps its target.
  if (!target || target->width != viewport->width || target->height != viewport->height) {
    CreateTarget(playerIndex);
    // Must be looked up again, because CreateTarget erased the entry the old pointer referred to.
    target = GetTarget(playerIndex);
    if (!target) return 0;
  }
  const FramebufferBindings previous;
  glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
  // The texture starts at its own origin wherever the player's viewport lies in the window, so x
  // and y are 0 here.
  const Viewport local(0, 0, target->width, target->height);
  glViewport(0, 0, static_cast<GLsizei>(local.width), static_cast<GLsizei>(local.height));
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(static_cast<GLbitfield>(clearMask));
  // Only selects the face; culling itself is not switched on here.
  glCullFace(static_cast<GLenum>(cullFace));
  if (drawView) drawView(camera, local);
  return target->colourTexture;
}

// The pointer holds until CreateTarget replaces this player's entry or ReleaseTargets empties the
// map.
const RenderPass::Target* RenderPass::GetTarget(unsigned int playerIndex) const {
  const auto found = m_targets.find(playerIndex);
  return found == m_targets.end() ? nullptr : &found->second;
}
