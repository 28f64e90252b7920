#pragma once

#include <cstdint>
#include <vector>

#include "Graphics/EffectView.h"
#include "Graphics/FogLayer.h"

class FogSystem;
class ParticleSystem;
class Shader;
class ShaderRegistry;

// The live particle and fog systems, stepped once per frame and drawn for every view: every particle system,
// then every fog system from the farthest to the nearest, the fog of a batch of views in one layer pass after
// them. Systems join and leave the lists themselves.
class EffectsManager {
 public:
  // Uniform locations of the "particle" program that both effects set directly (-1 when it has none).
  struct Locations {
    unsigned int program = 0;
    int m2w = -1;
    int fogTexture = -1;
    int alpha = -1;
    int isFog = -1;
  };

  // The program's instance, made on first use, kept until exit.
  static EffectsManager& GetInstance();

  // Start-up: caches the "particle" program's locations of "M2W_", "fogTexture", "alpha" and "isFog".
  void Initialize(ShaderRegistry& shaders);
  // The cached locations for shader, looked up again when it is another program than last time.
  const Locations& LocationsFor(const Shader& shader);

  // The frame's effect step, in real seconds: each particle system emits then ages; then each fog system
  // spawns its planes (unless the match is over) and ages.
  void Update(float dt, bool matchOver);
  // Draws the particles of one view and notes the view for its fog, which LayFog draws.
  void Render(const EffectView& camera, ShaderRegistry& shaders);
  // After the views of a batch drawn into the bound framebuffer: each one's fog systems far to near, drawn
  // into the fog layer in one pass and laid over the views (no fog to draw, no layer).
  void LayFog(ShaderRegistry& shaders);
  // Sets each fog system's sortKey to its owner's squared distance from the camera and orders the fog list
  // from the farthest to the nearest (the order LayFog draws them in).
  void SortFogFarToNear(const EffectView& camera);

  // List bookkeeping for the systems' constructors and destructors.
  void Add(ParticleSystem* system) { particleSystems.push_back(system); }
  void Add(FogSystem* system) { fogSystems.push_back(system); }
  void Remove(ParticleSystem* system);
  void Remove(FogSystem* system);

  Locations locations;
  // Live systems; particles in creation order, fog reordered far to near by every Render.
  std::vector<ParticleSystem*> particleSystems;
  std::vector<FogSystem*> fogSystems;
  // The texture fog planes are drawn with; "data/textures/fog.png" is loaded at the first fog draw when the
  // renderer has not set it.
  std::uint32_t fogTexture = 0;
  // Where the views' fog is drawn before it is laid over them.
  FogLayer fogLayer;

 private:
  EffectsManager() = default;
};
