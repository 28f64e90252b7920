/*
 * Checks the behaviour of button menus: stepping, selecting, going back and easing the highlight.
 * Most cases use MainMenu, but its m_backToMain is false, so those about going back use
 * ConfirmationMenu or NumPlayersMenu. m_current indexes the chosen button and m_previous the last
 * one highlighted, with -1 before the first. Steps and back wait for the repeat gate while select
 * does not, so tests either run frames until it opens or call OpenGate.
 */
#include "Menus/MainMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Composition/Transform.h"
#include "Menus/ConfirmationMenu.h"
#include "Menus/NumPlayersMenu.h"
#include "support/MenuFixture.h"

namespace {
// The order gives each button its index, from Quit at 0 to Multiplayer at 5. Up adds 1 and Down
// subtracts 1.
const std::vector<std::string> kButtons = {"Quit", "Credits", "Options", "Controls", "OnlinePlay", "Multiplayer"};

using MainMenuTest = MenuTest;

TEST_F(MainMenuTest, OpensOnMultiplayerInTheMenusWithTheGateShut) {
  GameManager& match = GameManager::GetInstance();
  // Both flags are set before the menu is made, so the checks below show that opening it clears
  // them.
  match.m_introPlaying = match.m_cinematic = true;
  auto* menu = MakeMenu<MainMenu>("MainMenu", kButtons);
  EXPECT_EQ(menu->m_current, 5);
  EXPECT_EQ(menu->m_buttons, kButtons);
  EXPECT_FLOAT_EQ(menu->m_repeatDelay, 0.3f);
  EXPECT_EQ(menu->m_previous, -1);
  EXPECT_FALSE(menu->m_backToMain);
  EXPECT_TRUE(match.m_inMenus);
  EXPECT_FALSE(match.m_introPlaying);
  EXPECT_FALSE(match.m_cinematic);
}

TEST_F(MainMenuTest, EachButtonLeadsToItsScene) {
  const char* const targets[] = {"ConfirmationMenu.json", "CreditsMenu.json", "OptionsMenu.json",
                                 "ControlsMenu.json",     "NetworkMenu.json", "ChooseNumPlayers.json"};
  // Select is called without running frames, so one menu can serve all six requests.
  auto* menu = MakeMenu<MainMenu>("MainMenu", kButtons);
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE(targets[index]);
    menu->m_current = index;
    menu->Select();
    EXPECT_EQ(Requested(), targets[index]);
  }
}

TEST_F(MainMenuTest, EnterActsAtOnceWhileStepsAndBackWaitForTheGate) {
  auto* menu = MakeMenu<ConfirmationMenu>("ConfirmationMenu", {"Quit", "Return"});
  // With the gate open this key would step from 1 to 0, so an unchanged m_current shows that it is
  // shut.
  Hold(GLFW_KEY_DOWN);
  Run(*menu, 10);  // 1/6 s: the gate is still shut
  EXPECT_EQ(menu->m_current, 1);
  Press(GLFW_KEY_ESCAPE);
  Run(*menu, 1);
  EXPECT_EQ(Requested(), "") << "a back inside the gate is lost";
  // With Down and Escape up, the next request can only come from Enter.
  Release(GLFW_KEY_DOWN);
  Release(GLFW_KEY_ESCAPE);
  Press(GLFW_KEY_ENTER);
  Run(*menu, 1);
  EXPECT_EQ(Requested(), "MainMenu.json") << "Return, at once";
}

TEST_F(MainMenuTest, HoldingAKeyStepsOnceEachTimeTheGateOpensAndWrapsAtBothEnds) {
  struct Case {
    const char* name;
    int key;
    int from;
    std::vector<int> steps;
  };
  const Case cases[] = {
      {"Up from Multiplayer wraps to Quit", GLFW_KEY_UP, 5, {0, 1, 2}},
      {"Down from Quit wraps to Multiplayer", GLFW_KEY_DOWN, 0, {5, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* menu = MakeMenu<MainMenu>("MainMenu", kButtons);
    menu->m_current = c.from;
    Hold(c.key);
    std::vector<int> seen;
    // Frames of 0.1 s are shorter than the 0.3 s delay, so many frames bring no step and only
    // changes are recorded. The cap of 60 frames ends the loop if the menu stops stepping, and the
    // comparison then fails.
    for (int frame = 0; frame < 60 && seen.size() < c.steps.size(); ++frame) {
      const int before = menu->m_current;
      Run(*menu, 1, 0.1);
      if (menu->m_current != before) seen.push_back(menu->m_current);
    }
    EXPECT_EQ(seen, c.steps);
    Release(c.key);
    Run(*menu, 2);
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(MainMenuTest, TheStickStepsOutsideItsDeadZoneAndUpWinsOverDown) {
  struct Case {
    const char* name;
    float stickY;
    bool up;
    bool down;
    int expected;
  };
  // Each case starts at 2. The dead zone includes both of its ends, and a negative value means up:
  // -0.5 gives 3 and 0.5 gives 1. The Down key outranks the stick, and the Up key outranks Down.
  const Case cases[] = {
      {"stick at exactly -0.2 is centred", -0.2f, false, false, 2},
      {"stick at exactly 0.2 is centred", 0.2f, false, false, 2},
      {"stick pushed up steps to the next", -0.5f, false, false, 3},
      {"stick pushed down steps to the previous", 0.5f, false, false, 1},
      {"Down beats the stick pushed up", -0.9f, false, true, 1},
      {"Up and Down together step to the next", 0.0f, true, true, 3},
  };
  m_pads[0].present = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* menu = MakeMenu<MainMenu>("MainMenu", kButtons);
    menu->m_current = 2;
    OpenGate(*menu);
    // Set in each case, even to 0.0, which replaces the value left by the case before.
    m_pads.Push(0, PadAxis::LeftY, c.stickY);
    if (c.up) Hold(GLFW_KEY_UP);
    if (c.down) Hold(GLFW_KEY_DOWN);
    Run(*menu, 1);
    EXPECT_EQ(menu->m_current, c.expected);
    Release(GLFW_KEY_UP);
    Release(GLFW_KEY_DOWN);
    Run(*menu, 2);
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(MainMenuTest, SelectAndBackInOneFrameLeaveForTheBackTarget) {
  auto* menu = MakeMenu<NumPlayersMenu>("NumPlayersMenu", {"4", "3", "2"});
  OpenGate(*menu);
  m_pads[0].present = true;
  // A selects a player count and B goes back. The count of 1 and the single viewport checked below
  // show that B's outcome is the one that remains.
  m_pads.Hold(0, PadButton::A, true);
  m_pads.Hold(0, PadButton::B, true);
  Run(*menu, 1);
  EXPECT_EQ(Requested(), "MainMenu.json");
  EXPECT_EQ(GameManager::GetInstance().m_numPlayers, 1);
  EXPECT_EQ(Window::GetInstance().GetViewports().size(), 1u);
}

TEST_F(MainMenuTest, TheSelectedButtonGrowsAndTurnsAndTheOthersEaseBack) {
  auto* menu = MakeMenu<MainMenu>("MainMenu", kButtons);
  Transform* selected = Scene::GetInstance().spaces[0]->FindObjectByName("Multiplayer")->GetComponent<Transform>();
  Transform* other = Scene::GetInstance().spaces[0]->FindObjectByName("Quit")->GetComponent<Transform>();
  // Quit starts away from its rest pose of scale 1 and angle 90, which leaves gaps of 0.3 and 210
  // degrees to close.
  other->scale = glm::vec3(1.3f);
  other->rotation.x = 300.0f;
  Run(*menu, 1, 1.0 / 60.0);
  // At 60 frames a second the scale closes 1/30 and the angle 1/15 of the gap each frame.
  EXPECT_FLOAT_EQ(selected->scale.x, 1.0f + 0.3f / 30.0f);
  // The selected button aims for 450 degrees, a full turn past its rest at 90. A gap of 360 / 15
  // is 24, so the first frame ends at 114; Quit closes 210 / 15 = 14 and ends at 286.
  EXPECT_FLOAT_EQ(selected->rotation.x, 90.0f + 360.0f / 15.0f);
  EXPECT_FLOAT_EQ(other->scale.y, 1.3f - 0.3f / 30.0f);
  EXPECT_FLOAT_EQ(other->rotation.x, 300.0f - 210.0f / 15.0f) << "turns back from where it is, unwrapped";
  EXPECT_EQ(menu->m_previous, 5);
  // Closing a fraction of the gap never quite arrives, hence the tolerances below. After 241
  // frames the scale gap is 0.3 * (29/30)^241, about 0.0001.
  Run(*menu, 240);
  EXPECT_NEAR(selected->scale.z, 1.3f, 1e-3f);
  EXPECT_NEAR(selected->rotation.x, 450.0f, 1e-2f);
  EXPECT_NEAR(other->rotation.x, 90.0f, 1e-2f);
}

TEST_F(MainMenuTest, AMissingButtonIsSkippedAndHoldsThePreviousHighlight) {
  auto* menu = MakeMenu<MainMenu>("MainMenu", {"Quit", "Credits"});
  // Credits exists, so m_previous moves from -1 to 1 and gives the missing button below a value to
  // hold.
  menu->m_current = 1;
  Run(*menu, 1);
  EXPECT_EQ(menu->m_previous, 1);
  menu->m_current = 4;  // "OnlinePlay" is not in the scene
  Run(*menu, 1);
  EXPECT_EQ(menu->m_previous, 1);
  EXPECT_FLOAT_EQ(Scene::GetInstance().spaces[0]->FindObjectByName("Credits")->GetComponent<Transform>()->rotation.y,
                  0.0f);
}
}  // namespace
