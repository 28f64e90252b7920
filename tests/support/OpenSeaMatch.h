#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Engine.h"
#include "Core/GameStateManager.h"
#include "Core/Level.h"
#include "Gameplay/GameManager.h"
#include "Graphics/Window.h"

// A local match of levelFile entered as the level choice enters it, in a game already started: one player
// record per ship archetype, one viewport each, the combat music, and the level, whose set-up makes the ships.
inline void EnterMatch(const std::string& levelFile, const std::vector<std::string>& shipArchetypes) {
  GameManager& match = GameManager::GetInstance();
  match.m_localGame = true;
  match.m_inMenus = false;
  match.m_numPlayers = static_cast<int>(shipArchetypes.size());
  Window::GetInstance().SetupViewports(static_cast<unsigned int>(shipArchetypes.size()));
  match.ClearPlayers();
  for (size_t i = 0; i < shipArchetypes.size(); ++i) {
    PlayerInfo record;
    record.m_boatArchetype = shipArchetypes[i];
    record.m_index = static_cast<int>(i);
    match.SetPlayer("Player" + std::to_string(i), record);
  }
  match.PlayCombatMusic();
  GameStateManager::GetInstance().ChangeState(std::make_unique<Level>(levelFile));
}

// The real game started (Engine::Startup: window, renderer, sound, sea and sky, the main menu) and then a
// local match of the first match level, as EnterMatch enters it.
inline void EnterOpenSeaMatch(const std::vector<std::string>& shipArchetypes) {
  Engine::Startup();
  EnterMatch("Level_OpenSeaLevel.json", shipArchetypes);
}
