#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Composition/LogicComp.h"
#include "Graphics/EffectView.h"
#include "Model/Vertex.h"

class ShaderRegistry;

// One camera-facing textured plane of a fog bank.
struct FogPlane {
  // Centre in world space.
  glm::vec3 position{0.0f};
  float alphaAtDeath = 1.0f;
  float alphaAtBirth = 0.0f;
  float scaleAtBirth = 30.0f;
  float scaleAtDeath = 50.0f;
  // Life at spawn and life left, in seconds (life stays within [0, maxLife]).
  float maxLife = 20.0f;
  float life = 20.0f;
  bool alive = false;
  // Squared distance to the camera of the current view.
  float sortKey = 0.0f;
};

// Fills its owner's Transform box with camera-facing fog planes, as many as the largest half extent of the
// owner's first bounding volume, drawn in one instanced draw with the fog texture. Over their life the planes
// grow and fade in. The EffectsManager spawns and ages them once per frame in real seconds; the logic walk
// does not step them again. An owner without a Transform is reported once and shows nothing.
class FogSystem : public LogicComp {
 public:
  // Most planes one system makes, however large its volume.
  static constexpr int kMaxPlanes = 2000;

  // The defaults, with a build pending; joins the EffectsManager's list.
  FogSystem();
  // Leaves the EffectsManager's list and deletes the GL objects.
  ~FogSystem() override;

  void Initialize() override {}
  // Nothing: the EffectsManager steps fog once per frame (see Advance).
  void Update() override {}
  // Editor panel: the planes' life time.
  void Edit() override;
  // No file keys.
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  // When a build is pending (rebuild): makes the planes at random points of the owner's Transform box
  // (position plus or minus scale), at full life. Without a Transform nothing is built and the build stays
  // pending; without a bounding volume no plane is made.
  void SpawnPlanes();
  // Ages every live plane by dt seconds; a plane dies at the step after its life reaches the threshold
  // (2 s once the match is over, else 0).
  void Advance(float dt, bool matchOver);
  // Whether a plane of the bank may show in the view: built, not faded out, one within its frustum.
  bool MayShowIn(const EffectView& camera) const;
  // Sorts the planes far to near for one view and readies those it may show; false when it shows none (no
  // planes, none in the view, faded out, or no "particle" program).
  bool PrepareDraw(const EffectView& camera, ShaderRegistry& shaders);
  // Draws the planes the last PrepareDraw readied into the bound framebuffer, far to near, in one instanced
  // draw with fogTexture on unit 0; alpha gathers their coverage (see FogLayer).
  void Draw(const EffectView& camera, ShaderRegistry& shaders, std::uint32_t fogTexture);

  // Planes for a first volume of these half extents: the largest one, truncated, within [0, kMaxPlanes].
  static int PlaneCountFor(const glm::vec3& halfExtents);
  // Half extents of the owner's first bounding volume, nothing when it has none.
  std::optional<glm::vec3> FirstVolumeHalfExtents() const;
  // Share of life left, 1 at spawn and 0 when it ran out (1 for a zero life time).
  static float LifeShare(const FogPlane& plane);
  // Size and alpha of a plane at its current life.
  static float SizeOf(const FogPlane& plane);
  static float AlphaOf(const FogPlane& plane);
  // The plane's model matrix facing the camera, scaled by its size.
  static glm::mat4 FacingMatrix(const FogPlane& plane, const EffectView& camera);

  // Squared distance from the camera of the current view to the owner, set by EffectsManager::Render.
  float sortKey = 0.0f;
  std::vector<FogPlane> planes;
  std::vector<glm::mat4> instanceMatrices;
  std::vector<Vertex> planeVertices;
  float alphaAtDeath = 1.0f;
  float scaleAtBirth = 30.0f;
  float scaleAtDeath = 50.0f;
  float lifeTime = 20.0f;
  std::int32_t planeCount = 0;
  // The next SpawnPlanes builds the planes.
  bool rebuild = true;
  std::uint32_t instanceBuffer = 0;
  std::uint32_t vertexArray = 0;
  std::uint32_t vertexBuffer = 0;

 private:
  void DeleteBuffers();
  void MakeBuffers();

  bool m_buffersStale = true;
  // What the last PrepareDraw readied: the planes at the front of instanceMatrices and their shared alpha.
  std::size_t m_drawnPlanes = 0;
  float m_drawAlpha = 0.0f;
  bool m_reportedNoTransform = false;
};
