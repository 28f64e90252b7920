/*
 * Tests the pause menu as a component on a ship, from the request that opens it to the three
 * things its buttons do. Some tests feed keys or pad buttons through updates, after one settling
 * frame, and watch the steering and weapon go off and on with the menu. Others set m_current and
 * call Select directly, then read the requested state, the players and the viewports from the
 * shared singletons. Button 0 resumes, 1 returns to the main menu and 2 restarts the level.
 */
#include "Menus/PauseMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Core/GameStateManager.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/Galleon.h"
#include "support/MenuFixture.h"

namespace {
// A ship of a local match carrying its pause menu, its steering and its weapon.
class PauseMenuTest : public MenuTest {
 protected:
  // The steering and the weapon are already on the ship when the menu is initialized. The ship's
  // name is the player's name, which ties the menu to that player's input and viewport. Each call
  // overwrites m_steering and m_weapon, so they refer to the latest ship.
  PauseMenu* MakeShip(const std::string& shipName) {
    GameObject* ship = MakeObject(shipName, m_space);
    m_steering = Attach<BoatMovement>(ship, "BoatMovement");
    m_weapon = Attach<Galleon>(ship, "Galleon");
    auto* menu = Attach<PauseMenu>(ship, "PauseMenu");
    menu->Initialize();
    return menu;
  }
  // One frame with the intro over, so that the next request counts.
  void Settle(PauseMenu& menu) { Run(menu, 1); }
  // Pad pad's button down for one frame of menu's update.
  void PadTap(PauseMenu& menu, int pad, PadButton button) {
    // The pad stays present after the tap. The button is let go without another update, so the
    // menu first meets the release in the next Run.
    m_pads.pads[pad].present = true;
    m_pads.Hold(pad, button, true);
    Run(menu, 1);
    m_pads.Hold(pad, button, false);
  }

  Space* m_space = MakeSpace("level");
  BoatMovement* m_steering = nullptr;
  Galleon* m_weapon = nullptr;
};

// A running level of that name with nothing in it.
struct NamedLevel : BaseGameState {
  // The name is all that counts here: the restart test expects it back as the requested state.
  explicit NamedLevel(const std::string& levelName) : BaseGameState(levelName) {}
  void Initialize() override {}
  void Update() override {}
  void Shutdown() override {}
};

TEST_F(PauseMenuTest, TheLargestSixteenByNineBoxOfAViewport) {
  struct Case {
    const char* name;
    float w, h, boxWidth, boxHeight;
  };
  // A viewport narrower than 16:9 keeps its width: 1024 * 9 / 16 = 576. A wider one keeps its
  // height: 1080 * 16 / 9 = 1920, so 80 of the 2000 columns stay outside the box.
  const Case cases[] = {{"4:3", 1024, 768, 1024, 576},
                        {"wider than 16:9 (divided as floats)", 2000, 1080, 1920, 1080},
                        {"16:9", 1920, 1080, 1920, 1080},
                        {"a split-screen half", 960, 1080, 960, 540}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float w = 0.0f;
    float h = 0.0f;
    PauseMenu::FitBox(c.w, c.h, w, h);
    EXPECT_FLOAT_EQ(w, c.boxWidth);
    EXPECT_FLOAT_EQ(h, c.boxHeight);
  }
}

TEST_F(PauseMenuTest, OnlyItsOwnPlayersRequestOpensItAndNeverInTheFirstFrameAfterTheIntroOrOverTheNetwork) {
  struct Case {
    const char* name;
    const char* ship;
    int pad;  // -1: a key
    int key;
    bool network;
    bool open;
  };
  // The two network rows use player 0's own Start and Escape, so only the network flag can be the
  // reason for the refusal.
  const Case cases[] = {
      {"player 1's Start", "Player1", 1, 0, false, true},
      {"player 0's Escape", "Player0", -1, GLFW_KEY_ESCAPE, false, true},
      {"player 0's Enter", "Player0", -1, GLFW_KEY_ENTER, false, true},
      {"Escape is player 0's only", "Player1", -1, GLFW_KEY_ESCAPE, false, false},
      {"another player's Start", "Player1", 0, 0, false, false},
      {"a network match", "Player0", 0, 0, true, false},
      {"a network match, Escape", "Player0", -1, GLFW_KEY_ESCAPE, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PauseMenu* menu = MakeShip(c.ship);
    GameManager::GetInstance().m_localGame = !c.network;
    Settle(*menu);
    if (c.pad >= 0) {
      PadTap(*menu, c.pad, PadButton::Start);
    } else {
      Press(c.key);
      Run(*menu, 1);
      Release(c.key);
    }
    EXPECT_EQ(menu->m_open, c.open);
    // The controls are the exact opposite of the menu's state, so a refused request must also
    // leave the ship steerable and armed.
    EXPECT_EQ(m_steering->enabled, !c.open);
    EXPECT_EQ(m_weapon->enabled, !c.open);
    if (c.open) {
      EXPECT_EQ(menu->m_player, GameManager::PlayerIndexOf(c.ship));
    }
    Run(*menu, 2);
    // The cases share one space, so each ship is removed before the next is made, and the local
    // flag is put back for the next case.
    menu->owner->Destroy();
    m_space->DestroyDeadObjects();
    GameManager::GetInstance().m_localGame = true;
  }
}

TEST_F(PauseMenuTest, StartDuringTheIntroDoesNothingAndInTheFrameAfterItOpens) {
  PauseMenu* menu = MakeShip("Player0");
  GameManager& match = GameManager::GetInstance();
  // Three steps matter: an update while the intro plays, a first update without it that still does
  // not count, and then the tap that opens the menu.
  match.m_introPlaying = true;
  Settle(*menu);
  PadTap(*menu, 0, PadButton::Start);
  EXPECT_FALSE(menu->m_open) << "the intro plays";
  match.m_introPlaying = false;
  Run(*menu, 1);  // the intro's last frame was seen in the previous update
  PadTap(*menu, 0, PadButton::Start);
  EXPECT_TRUE(menu->m_open);
}

TEST_F(PauseMenuTest, DownStepsThroughTheButtonsFromTheTopAndResumeGivesTheControlsBack) {
  PauseMenu* menu = MakeShip("Player0");
  Settle(*menu);
  Press(GLFW_KEY_ESCAPE);
  Run(*menu, 1);
  ASSERT_TRUE(menu->m_open);
  Run(*menu, 25);  // Escape held: B and Escape do nothing while open
  EXPECT_TRUE(menu->m_open);
  Release(GLFW_KEY_ESCAPE);
  Hold(GLFW_KEY_DOWN);
  // From button 0 the held key goes to 1, to 2 and round to 0 again. In each Run the first frame
  // takes the step and the other two add up to 0.3 s, so there is one step per Run.
  const int expected[] = {1, 2, 0};
  for (int step : expected) {
    Run(*menu, 3, 0.15);  // a step, then the 0.3 s gate
    EXPECT_EQ(menu->m_current, step);
  }
  Release(GLFW_KEY_DOWN);
  Run(*menu, 1);
  // The selection is back on button 0, so Enter resumes instead of leaving or restarting.
  Press(GLFW_KEY_ENTER);
  Run(*menu, 1);
  EXPECT_FALSE(menu->m_open) << "resume";
  EXPECT_TRUE(m_steering->enabled);
  EXPECT_TRUE(m_weapon->enabled);
  EXPECT_EQ(Requested(), "");
}

TEST_F(PauseMenuTest, TheButtonsAreLaidOutInTheViewportsBoxWithTheSelectedOneGrown) {
  PauseMenu* menu = MakeShip("Player0");
  // The 16:9 box of this viewport is 1024x576, which is where the 576 and its half, 288, below
  // come from.
  Window::GetInstance().GetViewport("Player0") = Viewport(0, 0, 1024, 768);
  menu->m_current = 1;
  menu->Highlight();
  EXPECT_EQ(menu->m_previous, 1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto* transform = menu->m_buttonObjects[i]->GetComponent<Transform>();
    EXPECT_EQ(menu->m_buttonObjects[i]->name, "button" + std::to_string(i));
    EXPECT_FLOAT_EQ(transform->position.x, 19200.0f / 576.0f);
    // Each button stands 80 below the one before: y is -32, -112 and -192 for i = 0, 1 and 2.
    EXPECT_FLOAT_EQ(transform->position.y, 288.0f - (i * 80.0f + 320.0f));
    EXPECT_FLOAT_EQ(transform->position.z, -1000.0f);
    // The selected button grows by 0.4 on each axis: 8.4 in x and z, 1.4 in y.
    const float scale = 8.0f + (i == 1 ? 0.4f : 0.0f);
    EXPECT_FLOAT_EQ(transform->scale.x, scale);
    EXPECT_FLOAT_EQ(transform->scale.y, 1.0f + (i == 1 ? 0.4f : 0.0f));
    EXPECT_FLOAT_EQ(transform->scale.z, scale);
  }
}

TEST_F(PauseMenuTest, WithoutItsViewportTheLayoutIsSkippedAndNothingTurnsNonFinite) {
  PauseMenu* menu = MakeShip("Player2");  // one viewport, "Player0"
  Settle(*menu);
  menu->m_open = true;
  Run(*menu, 5);
  // Highlight would have stored the selection here, as in the test above; -1 shows that no layout
  // was done, and the scale of 1 below that the buttons were never touched.
  EXPECT_EQ(menu->m_previous, -1);
  for (GameObject* button : menu->m_buttonObjects) {
    const auto* transform = button->GetComponent<Transform>();
    EXPECT_TRUE(std::isfinite(transform->position.x) && std::isfinite(transform->position.y));
    EXPECT_FLOAT_EQ(transform->scale.x, 1.0f);
  }
}

TEST_F(PauseMenuTest, ReturnLeavesForTheMainMenuWithOneViewportAndNoPlayers) {
  GameManager& match = GameManager::GetInstance();
  // Two players, two viewports and a finished match are set up first, so that every reset checked
  // below is a real change.
  for (int i = 0; i < 2; ++i) match.SetPlayer("Player" + std::to_string(i), PlayerInfo{});
  match.m_numPlayers = 2;
  match.m_matchOver = true;
  Window::GetInstance().SetupViewports(2);
  PauseMenu* menu = MakeShip("Player1");
  menu->m_open = true;
  menu->m_current = 1;
  menu->Select();
  EXPECT_TRUE(menu->m_leaving);
  EXPECT_EQ(Requested(), "MainMenu.json");
  EXPECT_EQ(match.m_numPlayers, 1);
  EXPECT_EQ(Window::GetInstance().GetViewports().size(), 1u);
  EXPECT_EQ(Window::GetInstance().GetViewports().count("Player0"), 1u);
  EXPECT_TRUE(match.m_players.empty());
  EXPECT_TRUE(match.m_inMenus);
  EXPECT_FALSE(match.m_matchOver);
}

TEST_F(PauseMenuTest, RestartLoadsTheSameLevelAgainWithTheShipsOfTheShipChoice) {
  GameStateManager& states = GameStateManager::GetInstance();
  // The level has to be the current state before Select, because restart requests the running
  // level by name.
  states.ChangeState(std::make_unique<NamedLevel>("Level_OpenSeaLevel.json"));
  states.Update();
  PlayerBoatChoices& choices = PlayerBoatChoices::GetInstance();
  choices.m_paths = {"data/archetypes/Frigate.json", "data/archetypes/Junk.json", "data/archetypes/Galleon.json"};
  choices.m_count = 3;
  GameManager& match = GameManager::GetInstance();
  // Only one player is registered while three ships are chosen, so the three players expected
  // below must come from the ship choices.
  match.SetPlayer("Player0", PlayerInfo{});
  PauseMenu* menu = MakeShip("Player0");
  menu->m_open = true;
  menu->m_current = 2;
  menu->Select();
  EXPECT_EQ(Requested(), "Level_OpenSeaLevel.json");
  EXPECT_EQ(match.m_numPlayers, 3);
  EXPECT_FALSE(match.m_inMenus);
  EXPECT_EQ(Window::GetInstance().GetViewports().size(), 3u);
  ASSERT_EQ(match.m_players.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const PlayerInfo& player = match.m_players.at("Player" + std::to_string(i));
    EXPECT_EQ(player.m_boatArchetype, choices.m_paths[static_cast<size_t>(i)]);
    EXPECT_EQ(player.m_index, i);
    EXPECT_EQ(player.m_chaliceCount, 1);
    // The player entries are new and hold only the archetype to use; no ship belongs to them yet.
    EXPECT_EQ(player.m_boat, nullptr);
  }
}

TEST_F(PauseMenuTest, ReturnAndRestartDoNothingInANetworkMatch) {
  PauseMenu* menu = MakeShip("Player0");
  GameManager::GetInstance().m_localGame = false;
  // These are return and restart, which both request a state in a local match, as the two tests
  // above show.
  for (int button : {1, 2}) {
    menu->m_current = button;
    menu->Select();
  }
  EXPECT_EQ(Requested(), "");
  // The game manager is shared, so the local flag is put back.
  GameManager::GetInstance().m_localGame = true;
}
}  // namespace
