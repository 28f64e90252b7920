#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "Graphics/EffectView.h"

class ShaderRegistry;

// The fog of a frame's views drawn off screen and laid over the views in one step. Fog banks are dozens of
// blended planes deep where they fill a view, which costs a software rasteriser most of a frame; drawn into a
// layer of a fraction of the view's size (kDivisor) the planes cost that fraction, squared. The layer holds
// the scene's depth under the views, so that the planes are hidden by the scene and by each other as before, and
// premultiplied colour with the coverage in alpha, which "over" puts on the scene as blending each plane onto
// it would. Where the scene's depth changes within a layer pixel (a ship before a bank) each view pixel takes
// the layer pixel of the surface it shows, so that the fog does not bleed over the edge. Works with whatever
// framebuffer is bound for drawing (the window's or an off-screen one) and puts back the state it changes.
// The views of one framebuffer share a pass: a software rasteriser waits at each copy and at the composite,
// so these happen once for all of them; views do not overlap, so each pixel sees the same order as before.
class FogLayer {
 public:
  // View pixels per layer pixel along each axis.
  static constexpr int kDivisor = 2;

  FogLayer() = default;
  // Deletes the GL objects when their context is current.
  ~FogLayer();
  FogLayer(const FogLayer&) = delete;
  FogLayer& operator=(const FogLayer&) = delete;

  // Notes a view drawn into the bound draw framebuffer under the current viewport: its fog waits for Lay.
  void Add(const EffectView& view);
  // Lays the fog of the views added for the bound draw framebuffer since its last Lay, in the order added:
  // those showsFog picks share one copy of the scene's depth, drawFog draws each one's fog into the layer
  // (bound, with the viewport over the view's part of it), then all are laid over their views. Puts back
  // every state it changes. No view showing fog: no off-screen work at all.
  void Lay(ShaderRegistry& shaders, const std::function<bool(const EffectView&)>& showsFog,
           const std::function<void(const EffectView&)>& drawFog);

  // The views added and not yet laid.
  std::size_t PendingViews() const { return m_pending.size(); }
  // The size the target of the last pass covers, (0, 0) before any; its layer is kDivisor times smaller.
  glm::ivec2 Size() const;
  // The views laid so far (each view a Lay laid fog over counts one).
  std::uint64_t LaidViews() const { return m_laidViews; }
  // The passes made so far (each Lay that had fog to lay counts one).
  std::uint64_t Passes() const { return m_passes; }

 private:
  // How the drawn-to framebuffer stores depth; the copy needs the same format on both sides.
  struct DepthFormat {
    int bits = 0;
    int stencilBits = 0;
    bool isFloat = false;
    bool operator==(const DepthFormat& other) const {
      return bits == other.bits && stencilBits == other.stencilBits && isFloat == other.isFloat;
    }
  };
  // The framebuffers of one depth format, large enough for the views drawn so far: the scene's depth at
  // full size; the same at layer size, kept to tell surfaces apart; the layer's colour and its own depth,
  // which the planes test and write.
  struct Target {
    DepthFormat depthFormat;
    int width = 0;
    int height = 0;
    std::uint32_t sceneDepthFramebuffer = 0, sceneDepth = 0;
    std::uint32_t referenceFramebuffer = 0, referenceDepth = 0;
    std::uint32_t layerFramebuffer = 0, layerColour = 0, layerDepth = 0;
  };
  // A rectangle in pixels, from (x0, y0) up to but not including (x1, y1).
  struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // A view waiting for its fog: its rectangle in the framebuffer it was drawn into, and its part of the layer.
  struct Pending {
    EffectView view;
    int framebuffer = 0;
    Rect rect, layer;
  };
  // Everything a Lay changes, as it stood before.
  struct SavedState {
    int drawFramebuffer = 0, readFramebuffer = 0;
    int viewport[4] = {0, 0, 0, 0};
    int scissorBox[4] = {0, 0, 0, 0};
    bool scissor = false, blend = false, depthTest = false, depthMask = true, multisample = false, cullFace = false;
    int blendSourceRgb = 0, blendDestinationRgb = 0, blendSourceAlpha = 0, blendDestinationAlpha = 0;
    int blendEquationRgb = 0, blendEquationAlpha = 0;
    int depthFunc = 0;
    int activeTexture = 0, program = 0, vertexArray = 0;
    int textures[3] = {0, 0, 0};  // the 2D textures of units 0 to 2
  };

  // The rectangle's part of the layer (scaled down, rounded outwards).
  static Rect LayerPart(const Rect& rect);
  // Copies the scene's depth under bounds (the union of the batch's views) into the target's textures and
  // clears the layer's colour there.
  void CopyDepth(const Rect& bounds, const DepthFormat& format);
  // Lays the layer over each view of the batch in the remembered framebuffer.
  void Composite(ShaderRegistry& shaders, const std::vector<Pending>& batch);
  void Save();
  void Restore() const;
  // The depth format of the remembered draw framebuffer; no depth gives bits 0.
  DepthFormat SourceDepthFormat() const;
  // The index of the target of that depth format, grown to cover width by height, made or remade as needed.
  std::size_t TargetFor(const DepthFormat& format, int width, int height);
  // Forgets objects of a context that is no longer current (they are not this context's to delete).
  void FollowContext();
  void Release();
  static void Delete(Target& target);

  static constexpr std::size_t kNoTarget = static_cast<std::size_t>(-1);

  std::vector<Target> m_targets;
  // The target of the pass being drawn or drawn last.
  std::size_t m_current = kNoTarget;
  std::uint32_t m_emptyVertexArray = 0;
  const void* m_context = nullptr;
  SavedState m_saved;
  std::vector<Pending> m_pending;
  std::uint64_t m_laidViews = 0;
  std::uint64_t m_passes = 0;
};
