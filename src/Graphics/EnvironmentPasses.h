#pragma once

#include "Graphics/FrameViews.h"

class DebugDraw;
class EffectsManager;
class Renderer;
class SeaAndSky;

// The passes Window::Render runs around each view's scene: the sky before it, the sea and then the particles
// and fog after it, and the debug shapes once per frame; all with the renderer's programs, the fog planes with
// its fog texture.
ViewPasses MakeEnvironmentPasses(Renderer& renderer, SeaAndSky& sea, EffectsManager& effects, DebugDraw& debug);
// The same for the program's own renderer, sea and sky, effects and debug queue (start-up hands it to the
// window with Window::SetViewPasses).
ViewPasses MakeEnvironmentPasses();
