/*
 * Drives the ship-choosing menu one simulated frame at a time and checks the choices, the
 * confirmations, the screen requested next and how the ships are shown. Tests build the menu
 * through Enter, then alternate between changing keys or pads and calling Run, because input takes
 * effect only in a frame that is run. The player count, viewports and chosen ship paths live in
 * singletons, so several tests read the result there instead of from the menu.
 */
#include "Menus/PlayersTypeMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Composition/Transform.h"
#include "Graphics/Camera.h"
#include "support/MenuFixture.h"

namespace {
const std::vector<std::string> kStationObjects = {"ArrowRed", "ArrowBlue", "ArrowYellow", "ArrowGreen", "Boat 1",
                                                  "Boat 2",   "Boat 3",    "Boat 4",      "Button0",    "Button1",
                                                  "Button2",  "Button3",   "arrows1",     "arrows2",    "arrows3",
                                                  "arrows4"};

class PlayersTypeMenuTest : public MenuTest {
 protected:
  PlayersTypeMenu* Enter(int players) {
    // The count and the viewports are set before the menu is built, so it starts up already seeing
    // the right number of players.
    GameManager::GetInstance().m_numPlayers = players;
    Window::GetInstance().SetupViewports(static_cast<unsigned int>(players));
    return MakeMenu<PlayersTypeMenu>("PlayersTypeMenu", kStationObjects);
  }
  // Frames until every player's turn has opened.
  void OpenEveryTurn(PlayersTypeMenu& menu) { Run(menu, 4 * 10, 0.1); }
};

TEST_F(PlayersTypeMenuTest, EveryEntryStartsWithTheFirstChoicesAndNobodyConfirmed) {
  // Leftovers of an earlier match are planted here; the checks below would pass by accident if
  // these flags were already clear.
  GameManager::GetInstance().m_lobbyConfirmed.fill(true);
  GameManager::GetInstance().m_matchOver = true;
  auto* menu = Enter(4);
  // A choice is an index into m_archetypes, so player 0's 2 is the galleon.
  EXPECT_EQ(menu->m_choices, (std::vector<int32_t>{2, 1, 0, 3}));
  EXPECT_EQ(menu->m_archetypes.size(), 5u);
  EXPECT_EQ(menu->m_archetypes[2], "data/archetypes/Galleon.json");
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(menu->m_arrows[i], nullptr);
    EXPECT_NE(menu->m_ships[i], nullptr);
    EXPECT_NE(menu->m_plates[i], nullptr);
    EXPECT_FALSE(GameManager::GetInstance().m_lobbyConfirmed[i]);
  }
  EXPECT_FALSE(GameManager::GetInstance().m_matchOver);
  EXPECT_FLOAT_EQ(GameManager::GetInstance().m_cameras[4]->position.x, 150.0f);
}

TEST_F(PlayersTypeMenuTest, TurnsOpenOneAfterAnotherAndAStepHoldsTheLaterPlayers) {
  auto* menu = Enter(3);
  m_pads[2].present = true;
  // The stick is held over from the first frame, so player 2 steps as soon as the turn opens.
  m_pads.Push(2, PadAxis::LeftX, 1.0f);
  // Player 2's turn opens only after players 0 and 1 had theirs: 0.3 s each.
  Run(*menu, 6, 0.1);
  // At 0.6 s the choice is still the starting 0; by 1.0 s it has moved one step to 1.
  EXPECT_EQ(menu->m_choices[2], 0);
  Run(*menu, 4, 0.1);
  EXPECT_EQ(menu->m_choices[2], 1);
  // Centring the stick leaves player 0's key as the sole input, which moves that choice from 2 to
  // 3.
  m_pads.Push(2, PadAxis::LeftX, 0.0f);
  Hold(GLFW_KEY_RIGHT);
  Run(*menu, 1, 0.1);
  EXPECT_EQ(menu->m_choices[0], 3);
  m_pads.Push(2, PadAxis::LeftX, 1.0f);
  Run(*menu, 2, 0.1);
  EXPECT_EQ(menu->m_choices[2], 1) << "player 0's step holds player 2 back";
}

TEST_F(PlayersTypeMenuTest, HoldingRightStepsPlayerZeroRoundEveryGate) {
  auto* menu = Enter(1);
  Hold(GLFW_KEY_RIGHT);
  std::vector<int32_t> seen;
  // Stops after four changes; the limit of 60 frames, or 6 s, turns a menu that never steps into a
  // failure, not an endless loop.
  for (int frame = 0; frame < 60 && seen.size() < 4; ++frame) {
    const int32_t before = menu->m_choices[0];
    Run(*menu, 1, 0.1);
    if (menu->m_choices[0] != before) seen.push_back(menu->m_choices[0]);
  }
  // Starting from 2 with five archetypes, the choice wraps from 4 to 0.
  EXPECT_EQ(seen, (std::vector<int32_t>{3, 4, 0, 1}));
}

TEST_F(PlayersTypeMenuTest, TwoPlayersOnOneShipCannotStartUntilOneChoosesAnother) {
  auto* menu = Enter(2);
  for (int pad = 0; pad < 2; ++pad) m_pads[pad].present = true;
  OpenEveryTurn(*menu);
  // Written directly because the starting choices, 2 and 1, do not clash.
  menu->m_choices[1] = 2;  // both on the galleon
  Press(GLFW_KEY_ENTER);
  Run(*menu, 1);
  Release(GLFW_KEY_ENTER);
  EXPECT_TRUE(menu->m_confirmed[0] && menu->m_confirmed[1]) << "Enter confirms every player it reaches";
  m_pads.Hold(0, PadButton::Start, true);
  Run(*menu, 1);
  m_pads.Hold(0, PadButton::Start, false);
  EXPECT_EQ(Requested(), "");
  EXPECT_TRUE(PlayerBoatChoices::GetInstance().m_paths.empty());
  m_pads.Hold(1, PadButton::B, true);
  Run(*menu, 1);
  m_pads.Hold(1, PadButton::B, false);
  EXPECT_FALSE(menu->m_confirmed[1]);
  EXPECT_EQ(Requested(), "") << "cancelling a confirmation stays";
  // One step left takes player 1 from 2 to 1, which ends the clash.
  m_pads.Push(1, PadAxis::LeftX, -1.0f);
  Run(*menu, 1);
  m_pads.Push(1, PadAxis::LeftX, 0.0f);
  EXPECT_EQ(menu->m_choices[1], 1);
  // One second without input lets the wait after that step run out before A is pressed.
  Run(*menu, 10, 0.1);
  m_pads.Hold(1, PadButton::A, true);
  Run(*menu, 1);
  m_pads.Hold(1, PadButton::A, false);
  // Player 0 is still confirmed from the Enter press, so this A starts the game instead of
  // confirming.
  m_pads.Hold(0, PadButton::A, true);
  Run(*menu, 1);
  EXPECT_EQ(Requested(), "LevelSelectionMenu.json");
  const PlayerBoatChoices& choices = PlayerBoatChoices::GetInstance();
  EXPECT_EQ(choices.m_paths, (std::vector<std::string>{"data/archetypes/Galleon.json", "data/archetypes/Frigate.json"}));
  EXPECT_EQ(choices.m_count, 2);
  // Moving on puts the player count and the viewports back to one, while the choices keep a count
  // of 2.
  EXPECT_EQ(GameManager::GetInstance().m_numPlayers, 1);
  EXPECT_EQ(Window::GetInstance().GetViewports().size(), 1u);
}

TEST_F(PlayersTypeMenuTest, EscapeCancelsConfirmationsAndLeavesFromAnUnconfirmedPlayer) {
  auto* menu = Enter(2);
  OpenEveryTurn(*menu);
  menu->m_confirmed[0] = true;
  // One press is read for both players: it cancels player 0's confirmation and, for player 1,
  // leaves the menu.
  Press(GLFW_KEY_ESCAPE);
  Run(*menu, 1);
  EXPECT_FALSE(menu->m_confirmed[0]);
  EXPECT_EQ(Requested(), "ChooseNumPlayers.json") << "player 1 was not confirmed";
  EXPECT_EQ(GameManager::GetInstance().m_numPlayers, 1);
}

TEST_F(PlayersTypeMenuTest, AStartIsOnlyReadOnceEveryoneHasConfirmed) {
  auto* menu = Enter(1);
  OpenEveryTurn(*menu);
  Press(GLFW_KEY_ENTER);
  Run(*menu, 1);
  EXPECT_TRUE(menu->m_confirmed[0]);
  EXPECT_EQ(Requested(), "") << "the confirming press is not also the start";
  Release(GLFW_KEY_ENTER);
  // The frames with the key up make the next Enter a new press.
  Run(*menu, 2);
  Press(GLFW_KEY_ENTER);
  Run(*menu, 1);
  EXPECT_EQ(Requested(), "LevelSelectionMenu.json") << "one player never has a duplicate";
}

TEST_F(PlayersTypeMenuTest, MarkersBobBetweenSeventyFiveAndEightyAndShipsTurn) {
  auto* menu = Enter(2);
  Transform* marker = menu->m_arrows[1];
  marker->position.y = 77.0f;
  float lowest = 1000.0f, highest = -1000.0f;
  // 300 frames of 1/30 s make 10 s, long enough to reach both ends of the bob; at 25 degrees a
  // second the ship turns 250 degrees.
  for (int frame = 0; frame < 300; ++frame) {
    Run(*menu, 1, 1.0 / 30.0);
    lowest = std::min(lowest, marker->position.y);
    highest = std::max(highest, marker->position.y);
  }
  EXPECT_NEAR(lowest, 75.0f, 0.5f);
  EXPECT_NEAR(highest, 80.0f, 0.5f);
  EXPECT_NEAR(menu->m_ships[1]->GetComponent<Transform>()->rotation.y, 25.0f * 10.0f, 0.1f);
  EXPECT_FLOAT_EQ(menu->m_ships[2]->GetComponent<Transform>()->rotation.y, 0.0f) << "player 2 is not in play";
}

TEST_F(PlayersTypeMenuTest, EachShipIsDressedForItsTypeOnTheFirstFrame) {
  auto* menu = Enter(4);
  Run(*menu, 1);
  EXPECT_EQ(menu->m_shown[0], 2);
  const Transform* galleon = menu->m_ships[0]->GetComponent<Transform>();
  EXPECT_FLOAT_EQ(galleon->scale.x, 0.15f);
  EXPECT_FLOAT_EQ(galleon->position.y, 0.0f);
  Run(*menu, 12, 0.1);
  EXPECT_EQ(menu->m_shown[3], 3);
  EXPECT_FLOAT_EQ(menu->m_ships[3]->GetComponent<Transform>()->scale.z, 0.016f);
}

TEST_F(PlayersTypeMenuTest, APlayerCountOutsideOneToFourReadsOnlyFourPlayers) {
  auto* menu = Enter(4);
  // The count is changed after entry, so the menu's per-player loops have to limit it to four
  // themselves.
  GameManager::GetInstance().m_numPlayers = 9;
  OpenEveryTurn(*menu);
  EXPECT_FALSE(menu->HasDuplicateChoices());
  // The choices were 2, 1, 0 and 3; this makes player 3 match player 2.
  menu->m_choices[3] = 0;
  EXPECT_TRUE(menu->HasDuplicateChoices());
}
}  // namespace
