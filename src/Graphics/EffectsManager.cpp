/*
 * Steps the listed particle and fog systems and splits their drawing in two. Render draws the
 * particles of a view at once but merely notes the view in fogLayer; LayFog later hands that layer
 * one callback that tells whether a view shows fog and one that sorts and draws it. The lists hold
 * plain pointers, so a system must be taken out with Remove before it dies.
 */
#include "Graphics/EffectsManager.h"

#include <GL/glew.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Graphics/FogSystem.h"
#include "Graphics/ParticleSystem.h"
#include "Graphics/ShaderRegistry.h"
#include "Model/TextureLoader.h"

namespace {
template <typename System>
void EraseFirst(std::vector<System*>& list, System* system) {
  // Erasing keeps the order of the rest, and a system that is not listed changes nothing.
  const auto found = std::find(list.begin(), list.end(), system);
  if (found != list.end()) list.erase(found);
}
}  // namespace

EffectsManager& EffectsManager::GetInstance() {
  // Never deleted, so a system destroyed during program exit can still call Remove on it.
  static EffectsManager* instance = new EffectsManager();
  return *instance;
}

void EffectsManager::Initialize(ShaderRegistry& shaders) { LocationsFor(shaders.FindOrAdd("particle")); }

const EffectsManager::Locations& EffectsManager::LocationsFor(const Shader& shader) {
  // The program handle is the cache key. Handle 0 matches the initial state and gets the -1
  // locations, which GL ignores when a uniform is set.
  if (locations.program == shader.m_shaderProgramHandle) return locations;
  locations.program = shader.m_shaderProgramHandle;
  locations.m2w = shader.GetUniformLocation("M2W_");
  locations.fogTexture = shader.GetUniformLocation("fogTexture");
  locations.alpha = shader.GetUniformLocation("alpha");
  locations.isFog = shader.GetUniformLocation("isFog");
  return locations;
}

void EffectsManager::Remove(ParticleSystem* system) { EraseFirst(particleSystems, system); }

void EffectsManager::Remove(FogSystem* system) { EraseFirst(fogSystems, system); }

void EffectsManager::Update(float dt, bool matchOver) {
  // Emit and Advance must not add or remove systems, as that would invalidate this loop's
  // iterators.
  for (ParticleSystem* system : particleSystems) {
    system->Emit();
    system->Advance(dt);
  }
  for (FogSystem* system : fogSystems) {
    // Once the match is over no new planes appear, but those already there go on ageing.
    if (!matchOver) system->SpawnPlanes();
    system->Advance(dt, matchOver);
  }
}

void EffectsManager::SortFogFarToNear(const EffectView& camera) {
  for (FogSystem* system : fogSystems) {
    const Transform* transform = system->owner ? system->owner->GetComponent<Transform>() : nullptr;
    // A system without an owner or Transform gets key 0, so it sorts as nearest and is drawn last.
    // The squared length orders like the distance itself: an offset of (3, 0, 4) gives 25.
    const glm::vec3 offset = transform ? camera.position - transform->position : glm::vec3(0.0f);
    system->sortKey = glm::dot(offset, offset);
  }
  std::sort(fogSystems.begin(), fogSystems.end(),
            [](const FogSystem* a, const FogSystem* b) { return a->sortKey > b->sortKey; });
}

void EffectsManager::Render(const EffectView& camera, ShaderRegistry& shaders) {
  for (ParticleSystem* system : particleSystems) system->Render(camera, shaders);
  if (!fogSystems.empty()) fogLayer.Add(camera);
}

void EffectsManager::LayFog(ShaderRegistry& shaders) {
  if (fogLayer.PendingViews() == 0) return;
  const auto showsFog = [this](const EffectView& view) {
    return std::any_of(fogSystems.begin(), fogSystems.end(),
                       [&view](const FogSystem* system) { return system->MayShowIn(view); });
  };
  const auto drawFog = [this, &shaders](const EffectView& view) {
    if (fogTexture == 0) LoadTexture("data/textures/fog.png", fogTexture);
    // The order depends on the camera, so the list is sorted again for each view drawn.
    SortFogFarToNear(view);
    for (FogSystem* system : fogSystems)
      if (system->PrepareDraw(view, shaders)) system->Draw(view, shaders, fogTexture);
  };
  fogLayer.Lay(shaders, showsFog, drawFog);
}
