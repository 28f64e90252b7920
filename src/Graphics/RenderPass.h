#pragma once

#include <GL/glew.h>

#include <functional>
#include <map>
#include <memory>

#include "Graphics/Viewport.h"

class Camera;

// The torpedo view's off-screen pass: draws one camera's view into a colour texture with a depth buffer.
// Every player has a target of its own at its viewport's size, remade (the old one freed) when that size
// changes. Owned by the Window.
class RenderPass {
 public:
  // One player's target.
  struct Target {
    GLuint framebuffer = 0;
    GLuint colourTexture = 0;
    GLuint depthRenderbuffer = 0;
    unsigned int width = 0;
    unsigned int height = 0;
  };
  // Draws one view (sky, scene, sea, effects) of camera over the viewport given.
  using DrawView = std::function<void(const std::shared_ptr<Camera>& camera, const Viewport& viewport)>;

  RenderPass() = default;
  // Makes no GL call: at exit the context is already gone.
  ~RenderPass() = default;
  RenderPass(const RenderPass&) = delete;
  RenderPass& operator=(const RenderPass&) = delete;

  // Culls back faces and clears colour and depth in each pass.
  void Setup();
  // Makes player playerIndex's target at the size of viewport "Player<playerIndex>", freeing the one it had.
  // Nothing for a viewport that is missing or empty (an existing target is freed).
  void CreateTarget(unsigned int playerIndex);
  // Draws camera's view into player playerIndex's target (made or remade to the viewport's size first),
  // clearing it to green; returns the colour texture, 0 when the player has no viewport. Framebuffer 0 is
  // bound afterwards.
  GLuint Render(const std::shared_ptr<Camera>& camera, unsigned int playerIndex, const DrawView& drawView);
  // Frees every target (a new window size).
  void ReleaseTargets();
  // Player playerIndex's target, or null.
  const Target* GetTarget(unsigned int playerIndex) const;

  GLenum cullFace = GL_BACK;
  GLbitfield clearMask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;

 private:
  void Release(Target& target);
  std::map<unsigned int, Target> m_targets;
};
