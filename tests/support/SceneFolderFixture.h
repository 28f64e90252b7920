#pragma once

#include <GLFW/glfw3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "ObjectModelFixture.h"
#include "ScratchFolder.h"

// Runs a test inside a scratch working folder, so the game states read and write "data/scenes/" there, with
// the F5 key under the test's control and no state or key left behind.
class SceneFolderTest : public ObjectModelTest {
 protected:
  void SetUp() override {
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(m_folder.Path());
  }
  void TearDown() override {
    ReleaseF5();
    // Whatever the test left current or pending is entered and left here, in the scratch folder.
    GameStateManager::GetInstance().ChangeState(std::make_unique<IdleState>());
    GameStateManager::GetInstance().Update();
    std::filesystem::current_path(m_previousFolder);
    ObjectModelTest::TearDown();
  }

  // Writes a scene file "data/scenes/<sceneName>" and returns its relative path.
  std::string WriteScene(const std::string& sceneName, const std::string& text) {
    m_folder.Write("data/scenes/" + sceneName, text);
    return "data/scenes/" + sceneName;
  }

  static void PressF5() { InputManager::GetInstance().OnKey(nullptr, GLFW_KEY_F5, 0, GLFW_PRESS, 0); }
  static void ReleaseF5() {
    InputManager& input = InputManager::GetInstance();
    input.OnKey(nullptr, GLFW_KEY_F5, 0, GLFW_RELEASE, 0);
    // A release in the poll of the press waits for the frame after it.
    for (int frame = 0; frame < 3; ++frame) input.UpdateKeyStates();
  }

  // The state requested and not yet entered, null when none.
  static BaseGameState* Pending() { return GameStateManager::GetInstance().GetPending(); }

 private:
  // A state with no scene of its own, to leave the game states empty-handed.
  struct IdleState : BaseGameState {
    IdleState() : BaseGameState("Idle") {}
    void Initialize() override {}
    void Update() override {}
    void Shutdown() override {}
  };

  ScratchFolder m_folder;
  std::filesystem::path m_previousFolder;
};
