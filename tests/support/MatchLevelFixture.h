#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/Level.h"
#include "Gameplay/GameManager.h"
#include "Graphics/Window.h"
#include "Resources/ResourceMgr.h"
#include "ShippedImporters.h"
#include "support/GlContext.h"
#include "support/SceneFolderFixture.h"
#include "support/SceneKeySections.h"

// A shipped match level entered with shipped ships as the level choice enters it, in a scratch folder that sees
// the repository's data; the match record, the frame time and the viewports are put back afterwards.
class MatchLevelTest : public SceneFolderTest {
 public:
  static void SetUpTestSuite() {
    SceneFolderTest::SetUpTestSuite();
    RegisterShippedImporters();
  }

 protected:
  void SetUp() override {
    if (!GlContext::Acquire()) GTEST_SKIP() << "no display with an OpenGL 4.4 core context";
    const std::filesystem::path repository = std::filesystem::current_path();
    SceneFolderTest::SetUp();
    std::filesystem::create_directory_symlink(repository / "data", "data");
    m_sections = std::make_unique<SceneKeySections>();
  }
  void TearDown() override {
    GameManager& match = GameManager::GetInstance();
    match.ClearPlayers();
    match.m_totalChalices = 0;
    match.m_inMenus = false;
    match.m_numPlayers = 1;
    FrameTimer::GetInstance().SetFrameTime(0.0f);
    SceneFolderTest::TearDown();
    Window::GetInstance().SetupViewports(1);
    m_sections.reset();
  }

  // A local match of levelFile with one player per ship archetype name ("Galleon", ...), entered at once.
  static void EnterLevel(const std::string& levelFile, const std::vector<std::string>& ships) {
    GameManager& match = GameManager::GetInstance();
    match.m_localGame = true;
    match.m_inMenus = false;
    match.m_numPlayers = static_cast<int>(ships.size());
    Window::GetInstance().SetupViewports(static_cast<unsigned int>(ships.size()));
    for (size_t i = 0; i < ships.size(); ++i) {
      PlayerInfo record;
      record.m_boatArchetype = "data/archetypes/" + ships[i] + ".json";
      record.m_index = static_cast<int>(i);
      match.SetPlayer("Player" + std::to_string(i), record);
    }
    GameStateManager::GetInstance().ChangeState(std::make_unique<Level>(levelFile));
    GameStateManager::GetInstance().Update();
  }
  static Space& LevelSpace() { return *Scene::GetInstance().spaces.front(); }

  std::unique_ptr<SceneKeySections> m_sections;
};
