/*
 * Exercises the level tiles: walking them, picking a level, going back and lighting the chosen
 * tile. A pick reads the ships recorded in PlayerBoatChoices, so a test fills that singleton
 * before the frame that sees Enter. A successful pick turns the record into GameManager players
 * and leaves the menus, while a refused one leaves the menu state as it was. Results are read from
 * the singletons, the viewports and Requested.
 */
#include "Menus/LevelSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Composition/SoundData.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Transform.h"
#include "support/LogCapture.h"
#include "support/MenuFixture.h"

namespace {
// Index i holds the tile named Level(i + 1), so m_current 5 is the tile that the log calls tile 6.
const std::vector<std::string> kTiles = {"Level1", "Level2", "Level3", "Level4", "Level5", "Level6"};

using LevelSelectionTest = MenuTest;

TEST_F(LevelSelectionTest, LeftAndRightWalkAllSixUpAndDownChangeRows) {
  struct Case {
    const char* name;
    int from;
    std::vector<int> keys;
    int expected;
    // True when the frame must leave m_repeatTimer at exactly 0, which a key can cause without
    // moving the choice.
    bool gateRestarted;
  };
  // The rows are indices 0 to 2 and 3 to 5. Left and Right move by 1 and wrap over all six, while
  // Up and Down move by 3 between the rows. Both axes count in one frame: from 1, Right adds 1 and
  // Down adds 3, giving 5.
  const Case cases[] = {
      {"Right from Level3 goes on to Level4", 2, {GLFW_KEY_RIGHT}, 3, true},
      {"Right from Level6 wraps to Level1", 5, {GLFW_KEY_RIGHT}, 0, true},
      {"Left from Level1 wraps to Level6", 0, {GLFW_KEY_LEFT}, 5, true},
      {"Down from Level2 goes to Level5", 1, {GLFW_KEY_DOWN}, 4, true},
      {"Down in the lower row stays but restarts the gate", 4, {GLFW_KEY_DOWN}, 4, true},
      {"Up from Level4 goes to Level1", 3, {GLFW_KEY_UP}, 0, true},
      {"Right and Down together from Level2 reach Level6", 1, {GLFW_KEY_RIGHT, GLFW_KEY_DOWN}, 5, true},
      {"nothing held", 1, {}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* menu = MakeMenu<LevelSelection>("LevelSelection", kTiles);
    menu->m_current = c.from;
    // The gate is opened before the keys go down, so the single frame that follows is the one that
    // steps.
    OpenGate(*menu);
    for (int key : c.keys) Hold(key);
    Run(*menu, 1);
    EXPECT_EQ(menu->m_current, c.expected);
    EXPECT_EQ(menu->m_repeatTimer == 0.0f, c.gateRestarted);
    EXPECT_EQ(PlayerBoatChoices::GetInstance().m_levelCursor, c.expected);
    for (int key : c.keys) Release(key);
    // Frames with the keys up and a destroyed scene keep this case's input and tiles out of the
    // next one.
    Run(*menu, 2);
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(LevelSelectionTest, APickTurnsTheRecordedShipsIntoThePlayersAndLoadsTheLevel) {
  // The level's scene has to exist or the pick is refused; an empty object is enough.
  WriteScene("Level_CoralLevel.json", "{}");
  PlayerBoatChoices& choices = PlayerBoatChoices::GetInstance();
  choices.m_paths = {"data/archetypes/Junk.json", "data/archetypes/Frigate.json", "data/archetypes/Galleon.json"};
  choices.m_count = 3;
  auto* menu = MakeMenu<LevelSelection>("LevelSelection", kTiles);
  menu->m_current = 2;
  Press(GLFW_KEY_ENTER);
  Run(*menu, 1);
  EXPECT_EQ(Requested(), "Level_CoralLevel.json");
  GameManager& match = GameManager::GetInstance();
  EXPECT_TRUE(match.m_music->GetSound(GameManager::kMenuMusic)->m_isPaused) << "the combat music is on";
  EXPECT_FALSE(match.m_inMenus);
  EXPECT_EQ(match.m_numPlayers, 3);
  EXPECT_EQ(Window::GetInstance().GetViewports().size(), 3u);
  ASSERT_EQ(match.m_players.size(), 3u);
  // Names, indices and archetypes follow the recorded order. m_boat is still null because the pick
  // fills in records and makes no ship yet.
  for (int i = 0; i < 3; ++i) {
    const PlayerInfo& player = match.m_players.at("Player" + std::to_string(i));
    EXPECT_EQ(player.m_boatArchetype, choices.m_paths[i]);
    EXPECT_EQ(player.m_index, i);
    EXPECT_EQ(player.m_chaliceCount, 1);
    EXPECT_EQ(player.m_boat, nullptr);
  }
}

TEST_F(LevelSelectionTest, ALevelNotThereYetIsReportedAndRefusedOnItsTile) {
  LogCapture log;
  PlayerBoatChoices::GetInstance().m_paths = {"data/archetypes/Junk.json", "data/archetypes/Frigate.json"};
  PlayerBoatChoices::GetInstance().m_count = 2;
  auto* menu = MakeMenu<LevelSelection>("LevelSelection", kTiles);
  // No WriteScene call comes before this pick, so the scene behind index 5 is absent.
  menu->m_current = 5;
  Press(GLFW_KEY_ENTER);
  Run(*menu, 1);
  EXPECT_EQ(Requested(), "");
  EXPECT_FALSE(GameManager::GetInstance().m_music->GetSound(GameManager::kMenuMusic)->m_isPaused)
      << "the menu music plays on";
  EXPECT_TRUE(GameManager::GetInstance().m_inMenus);
  EXPECT_TRUE(GameManager::GetInstance().m_players.empty());
  EXPECT_TRUE(log.Contains("Level \"Level_BigLevel.json\" is not there yet; tile 6 is refused", LogLevel::Warn));
}

TEST_F(LevelSelectionTest, BackRestoresTheSplitScreenOfTheRecordedPlayers) {
  // Only the count is recorded here, and it alone has to bring back four players and four
  // viewports.
  PlayerBoatChoices::GetInstance().m_count = 4;
  auto* menu = MakeMenu<LevelSelection>("LevelSelection", kTiles);
  OpenGate(*menu);
  Press(GLFW_KEY_ESCAPE);
  Run(*menu, 1);
  EXPECT_EQ(Requested(), "PlayerTypeMenu.json");
  EXPECT_EQ(GameManager::GetInstance().m_numPlayers, 4);
  EXPECT_EQ(Window::GetInstance().GetViewports().size(), 4u);
}

TEST_F(LevelSelectionTest, TheLitTileIsOneTenthLargerAndAMissingOneStopsTheChange) {
  auto* menu = MakeMenu<LevelSelection>("LevelSelection", {"Level1", "Level2"});
  Space* level = Scene::GetInstance().spaces[0];
  // Looks the tile up by name on each call and uses the result unchecked, so the name must be in
  // the scene at that moment.
  const auto scaleOf = [level](const char* name) { return level->FindObjectByName(name)->GetComponent<Transform>()->scale.x; };
  Run(*menu, 1);
  EXPECT_FLOAT_EQ(scaleOf("Level1"), 1.1f);
  menu->m_current = 1;
  Run(*menu, 1);
  EXPECT_FLOAT_EQ(scaleOf("Level1"), 1.0f);
  EXPECT_FLOAT_EQ(scaleOf("Level2"), 1.1f);
  EXPECT_EQ(menu->m_previous, 1);
  menu->m_current = 4;  // "Level5" is not in this scene: nothing is lit instead
  Run(*menu, 1);
  // m_previous is still 1, so moving the highlight needs Level2 by name. Once that name is gone,
  // Level1 is not enlarged and m_previous stays put.
  menu->m_current = 0;
  level->FindObjectByName("Level2")->name = "Gone";
  Run(*menu, 1);
  EXPECT_FLOAT_EQ(scaleOf("Level1"), 1.0f) << "the highlight waits while the lit tile is missing";
  EXPECT_EQ(menu->m_previous, 1);
}
}  // namespace
