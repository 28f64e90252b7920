#pragma once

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
    unsigned int framebuffer = 0;
    unsigned int colourTexture = 0;
    unsigned int depthRenderbuffer = 0;
    unsigned int width = 0;
    unsigned int height = 0;
  };
  // Draws one view (sky, scene, sea, effects) of camera over the viewport given.
  using DrawView = std::function<void(const std::shared_ptr<Camera>& camera, const Viewport& viewport)>;

  RenderPass();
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
  // clearing it to green; returns the colour texture, 0 when the player has no viewport. The framebuffers
  // bound before (the scene target during a frame) are bound again afterwards.
  unsigned int Render(const std::shared_ptr<Camera>& camera, unsigned int playerIndex, const DrawView& drawView);
  // Frees every target (a new window size).
  void ReleaseTargets();
  // Player playerIndex's target, or null.
  const Target* GetTarget(unsigned int playerIndex) const;

  // GL names and bits kept as plain integers so that this header needs no GL header.
  // Face culled while the pass draws (GL_BACK after Setup).
  unsigned int cullFace = 0;
  // Buffers cleared at the start of each pass (colour and depth after Setup).
  unsigned int clearMask = 0;

 private:
  void Release(Target& target);
  std::map<unsigned int, Target> m_targets;
};
