/*
 * Checks what a chosen player count does to the game manager, the window's viewports and the
 * cameras, and where the menu leads next. The first test sets m_current and calls Select for each
 * count; the second goes back with a real key press after opening the gate.
 */
#include "Menus/NumPlayersMenu.h"

#include <gtest/gtest.h>

#include "Graphics/Camera.h"
#include "support/MenuFixture.h"

namespace {
using NumPlayersMenuTest = MenuTest;

TEST_F(NumPlayersMenuTest, EachCountSetsTheSplitScreenAndTheCamerasOfItsStations) {
  struct Case {
    const char* name;
    int index;
    int players;
    // Cameras 1 to 4 that stand at x = 150 afterwards.
    bool moved[4];
  };
  const Case cases[] = {
      {"4", 0, 4, {true, true, true, true}},
      {"3 leaves camera 4 where it was", 1, 3, {true, true, true, false}},
      {"2 keeps the default stations", 2, 2, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* menu = MakeMenu<NumPlayersMenu>("NumPlayersMenu", {"4", "3", "2"});
    EXPECT_EQ(menu->m_current, 2) << "opens on \"2\"";
    menu->m_current = c.index;
    menu->Select();
    GameManager& match = GameManager::GetInstance();
    EXPECT_EQ(match.m_numPlayers, c.players);
    EXPECT_EQ(Window::GetInstance().GetViewports().size(), static_cast<size_t>(c.players));
    // Index 0 is camera 1. The "2" row runs after two rows that expect x = 150 for cameras 1 to 3,
    // so its 250 also shows that their moves do not carry over.
    const float defaultX[] = {250.0f, 250.0f, 250.0f, 150.0f};
    for (int camera = 1; camera <= 4; ++camera)
      EXPECT_FLOAT_EQ(match.m_cameras[camera]->position.x, c.moved[camera - 1] ? 150.0f : defaultX[camera - 1])
          << "camera " << camera;
    EXPECT_EQ(Requested(), "PlayerTypeMenu.json");
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(NumPlayersMenuTest, BackLeadsToTheMainMenuWithOnePlayer) {
  auto* menu = MakeMenu<NumPlayersMenu>("NumPlayersMenu", {"4", "3", "2"});
  EXPECT_TRUE(menu->m_backToMain);
  OpenGate(*menu);
  Press(GLFW_KEY_ESCAPE);
  Run(*menu, 1);
  EXPECT_EQ(Requested(), "MainMenu.json");
  EXPECT_EQ(GameManager::GetInstance().m_numPlayers, 1);
}
}  // namespace
