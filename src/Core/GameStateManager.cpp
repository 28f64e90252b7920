/*
 * Switches game states in two steps: ChangeState parks the new state and empties the shared scene
 * lists, and the next Update retires the old state before entering it.
 */
#include "Core/GameStateManager.h"

#include <utility>

#include "Graphics/Renderer.h"
#include "Physics/CollisionSystem.h"

GameStateManager& GameStateManager::GetInstance() {
  static GameStateManager* instance = new GameStateManager();  // states may outlive static destruction order
  return *instance;
}

void GameStateManager::ChangeState(std::unique_ptr<BaseGameState> state) {
  if (!state) return;
  m_next = std::move(state);
  Renderer::GetInstance().renderList.clear();
  CollisionSystem::GetInstance().ClearLists();
}

void GameStateManager::LeaveCurrent() {
  if (!m_current) return;
  m_current->Shutdown();
  m_current->Unload();
  m_current.reset();
}

void GameStateManager::Update() {
  while (m_next) {
    LeaveCurrent();
    // The move leaves m_next null, so the loop ends unless Load or Initialize calls ChangeState
    // and fills it again.
    m_current = std::move(m_next);
    m_current->Load();
    m_current->Initialize();
  }
  if (m_quit) {
    LeaveCurrent();
    return;
  }
  if (m_current) m_current->Update();
}
