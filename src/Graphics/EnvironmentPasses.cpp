/*
 * Binds the sky, sea, effects and debug queue into the callbacks a window runs for its views. Each
 * per-view callback turns the camera and viewport into an EffectView when it is called, so it sees
 * the camera as it stands then. The callbacks hold references, so the objects passed in must
 * outlive the returned passes.
 */
#include "Graphics/EnvironmentPasses.h"

#include "Graphics/DebugDraw.h"
#include "Graphics/EffectView.h"
#include "Graphics/EffectsManager.h"
#include "Graphics/Renderer.h"
#include "Graphics/SeaAndSky.h"

ViewPasses MakeEnvironmentPasses(Renderer& renderer, SeaAndSky& sea, EffectsManager& effects, DebugDraw& debug) {
  ViewPasses passes;
  passes.renderSky = [&renderer, &sea](const Camera& camera, const Viewport& viewport) {
    sea.RenderSky(EffectViewOf(camera, viewport), renderer.shaders);
  };
  passes.renderSea = [&renderer, &sea](const Camera& camera, const Viewport& viewport) {
    sea.RenderSea(EffectViewOf(camera, viewport), renderer.shaders);
  };
  passes.renderEffects = [&renderer, &effects](const Camera& camera, const Viewport& viewport) {
    // Copied at every call, so a texture the renderer gets later is picked up; 0 leaves the
    // effects' own choice alone.
    if (renderer.fogTexture != 0) effects.fogTexture = renderer.fogTexture;
    effects.Render(EffectViewOf(camera, viewport), renderer.shaders);
  };
  passes.layFog = [&renderer, &effects] { effects.LayFog(renderer.shaders); };
  passes.renderDebug = [&renderer, &debug] { debug.Render(renderer.shaders); };
  passes.discardDebug = [&debug] { debug.Clear(); };
  return passes;
}

ViewPasses MakeEnvironmentPasses() {
  return MakeEnvironmentPasses(Renderer::GetInstance(), SeaAndSky::GetInstance(), EffectsManager::GetInstance(),
                               DebugDraw::GetInstance());
}
