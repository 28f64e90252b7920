// The cameras' shapes after a new window size, in a match of one to four players and in the menus.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Gameplay/GameManager.h"
#include "Graphics/Camera.h"
#include "Graphics/Window.h"
#include "support/MenuFixture.h"

namespace {
using CameraProjectionsTest = MenuTest;

// width / height as the projection has it.
float AspectOf(const Camera& camera) { return camera.projection[1][1] / camera.projection[0][0]; }

TEST_F(CameraProjectionsTest, EveryPlayersCamerasTakeTheirViewportsShapeAtEachSize) {
  GameManager& match = GameManager::GetInstance();
  Window& window = Window::GetInstance();
  for (unsigned int players = 1; players <= 4; ++players) {
    for (const auto& [width, height] : {std::pair<unsigned, unsigned>{1280, 720}, {1920, 1080}, {1600, 900}}) {
      SCOPED_TRACE(std::to_string(players) + " players at " + std::to_string(width) + "x" + std::to_string(height));
      match.ClearPlayers();
      match.m_inMenus = false;
      window.SetupViewports(players);
      for (const auto& [name, viewport] : Window::LayoutViewports(width, height, players)) {
        window.GetViewport(name) = viewport;  // no window here: the layout a window of that size gets
        PlayerInfo player;
        player.m_followCamera = std::make_shared<Camera>();
        player.m_cinematicCamera = std::make_shared<Camera>();
        player.m_followCamera->SetProjection(4.0f);  // the shape of some earlier size
        match.SetPlayer(name, player);
      }
      match.RefreshCameraProjections();
      for (const auto& [name, player] : match.m_players) {
        const Viewport& viewport = window.GetViewport(name);
        const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
        EXPECT_NEAR(AspectOf(*player.m_followCamera), aspect, 1e-4f) << name;
        EXPECT_NEAR(AspectOf(*player.m_cinematicCamera), aspect, 1e-4f) << name;
      }
    }
  }
}

TEST_F(CameraProjectionsTest, InTheMenusTheOneViewCameraTakesTheWindowsShape) {
  GameManager& match = GameManager::GetInstance();
  match.m_inMenus = true;
  match.m_numPlayers = 1;
  Window::GetInstance().GetViewport("Player0") = Viewport(0, 0, 1280, 720);
  match.m_cameras[0]->SetProjection(1.0f);
  match.RefreshCameraProjections();
  EXPECT_NEAR(AspectOf(*match.m_cameras[0]), 1280.0f / 720.0f, 1e-4f);
}
}  // namespace
