/*
 * Runs the scene editor as a game state: Initialize fills the shared Scene before the Editor
 * starts on it, and Shutdown undoes both in reverse. Between them, Update waits for F5 and hands
 * over to a Level of the same name.
 */
#include "Core/EditorLevel.h"

#include <memory>

#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Core/Log.h"
#include "Editor/Editor.h"
#include "Editor/ImGuiLayer.h"

namespace {
std::string ScenePath(const std::string& sceneName) { return "data/scenes/" + sceneName; }
}  // namespace

void EditorLevel::Initialize() {
  Scene& scene = Scene::GetInstance();
  if (name == kNewScene) {
    scene.Initialize();
  } else {
    m_loaded = scene.LoadFromFile(ScenePath(name)).Ok();
    if (!m_loaded) {
      scene.DestroySpaces();
      Log::CoreError("Editor: \"" + name + "\" could not be loaded; the editor stays open and will not save over it");
    }
  }
  Editor::GetInstance().Initialize();
}

void EditorLevel::Update() {
  Scene& scene = Scene::GetInstance();
  // Runs before the save below because Space::ToJson does not test alive and would write dead
  // objects too.
  for (Space* space : scene.spaces) space->DestroyDeadObjects();
  if (ImGuiLayer::WantsTextInput() || InputManager::GetInstance().GetKey(Key::F5) != KeyState::Pressed) return;
  // A new scene or one that failed to load skips the save and still goes on to the Level.
  if (name != kNewScene && m_loaded && !scene.SaveToFile(ScenePath(name))) {
    Log::CoreError("Editor: \"" + name + "\" was not saved; the editor stays open");
    return;
  }
  GameStateManager::GetInstance().ChangeState(std::make_unique<Level>(name));
}

void EditorLevel::Shutdown() {
  // The interface context is shared with the lobby and stays; the editor lets go of the scene first.
  Editor::GetInstance().Shutdown();
  Scene::GetInstance().DestroySpaces();
}
