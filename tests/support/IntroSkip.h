#pragma once

#include <GLFW/glfw3.h>

#include <memory>

#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "support/ShipSteeringFixture.h"

// One frame of the current level with Enter pressed, as a player skips the match intro; the level reads the
// game's input again afterwards.
inline void SkipMatchIntros() {
  ScriptedPads::Pad pads[kPadCount];
  InputManager input{std::make_unique<ScriptedPads>(pads)};
  Level::UseInput(&input);
  input.OnKey(nullptr, GLFW_KEY_ENTER, 0, GLFW_PRESS, 0);
  input.Update();
  GameStateManager::GetInstance().Update();
  Level::UseInput(nullptr);
}
