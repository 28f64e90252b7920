/*
 * Drives Level by hand, one frame or one state switch at a time, and checks what it leaves in the
 * shared singletons. Tests either build a Level locally and call Update, Initialize or Shutdown on
 * it, or hand one to GameStateManager and let its Update make the switch. A Level asks for the
 * next state instead of entering it, so many results are read from Pending(). GameManager and
 * Window are shared by the whole process, which is why several tests put back the match fields and
 * viewports they changed. The last test reads the scene files under data/scenes and checks that
 * the meshes they name exist.
 */
#include "Core/Level.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Composition/SoundEmitter.h"
#include "Core/EditorLevel.h"
#include "Core/IGamepadSource.h"
#include "Gameplay/GameManager.h"
#include "Graphics/Window.h"
#include "support/LogCapture.h"
#include "support/SceneFolderFixture.h"

namespace {
using LevelTest = SceneFolderTest;

TEST_F(LevelTest, UpdateWalksLogicThenRemovesTheDeadThenTestsF5) {
  Space* space = MakeSpace();
  // Creation order matters: the expected journal needs Walker's logic to run before Doomed's.
  GameObject* walker = MakeObject("Walker", space);
  GameObject* doomed = MakeObject("Doomed", space);
  GameObject* victim = MakeObject("Victim", space);
  std::vector<std::string> journal;
  auto* logic = Attach<ScriptedLogic>(walker, "ScriptedLogic");
  logic->onUpdate = [&](ScriptedLogic&) {
    // Objects marked dead before this frame are still there for the walk.
    journal.push_back(std::string("walk sees Doomed: ") + (space->FindObjectByName("Doomed") ? "yes" : "no"));
    // Destroy only marks the object here. If it removed Victim at once, the space's object list
    // would change in the middle of the walk.
    space->FindObjectByName("Victim")->Destroy();
    journal.push_back("walk marks Victim dead");
  };
  auto* doomedLogic = Attach<ScriptedLogic>(doomed, "ScriptedLogic");
  doomedLogic->onUpdate = [&](ScriptedLogic&) { journal.push_back("Doomed still updated"); };
  // Marked before the frame starts, yet its logic is expected to run once more, because removal
  // comes after the walk.
  doomed->Destroy();
  (void)victim;
  PressF5();

  Level level("Harbour.json");
  level.Update();

  EXPECT_EQ(journal, (std::vector<std::string>{"walk sees Doomed: yes", "walk marks Victim dead", "Doomed still updated"}));
  // Both the dead of earlier frames and those marked during the walk are gone by the end of the frame.
  EXPECT_EQ(Names(space->objects), std::vector<std::string>{"Walker"});
  // F5 asks for the editor on the same scene, entered at the next switch.
  ASSERT_NE(Pending(), nullptr);
  // Both kinds of state carry the same scene name, so only the dynamic type tells the editor from
  // a plain Level.
  EXPECT_NE(dynamic_cast<EditorLevel*>(Pending()), nullptr);
  EXPECT_EQ(Pending()->name, "Harbour.json");
}

TEST_F(LevelTest, UpdateSkipsDisabledLogicAndWithoutF5RequestsNothing) {
  Space* space = MakeSpace();
  int updates = 0;
  auto* logic = Attach<ScriptedLogic>(MakeObject("Idle", space), "ScriptedLogic");
  logic->onUpdate = [&](ScriptedLogic&) { ++updates; };
  // The component stays attached, so the zero count comes from the flag and not from a missing
  // callback.
  logic->enabled = false;

  Level level("Harbour.json");
  level.Update();

  EXPECT_EQ(updates, 0);
  EXPECT_EQ(Pending(), nullptr);
}

TEST_F(LevelTest, AFinishedMatchWithoutPadZeroStaysOnTheWinnerScreen) {
  GameManager& match = GameManager::GetInstance();
  match.m_matchOver = true;
  match.m_winnerName = "Player1";

  Level level("Level_OpenSeaLevel.json");
  level.Update();

  // A finished match must wait for input: no state is requested, and the winner's name stays for
  // the screen to show.
  EXPECT_EQ(Pending(), nullptr);
  EXPECT_EQ(match.m_winnerName, "Player1");
  // The match object is a singleton, so a match left finished here would leak into later tests.
  match.m_matchOver = false;
  match.m_winnerName = "None";
}

// Pad 0 holding Start down; no other pad.
class StartOnPadZero final : public IGamepadSource {
 public:
  bool Read(int pad, GamepadReading& reading) override {
    // False reports the pad as absent, so one pad at most is seen however many are polled.
    if (pad != 0) return false;
    reading.axes.assign(6, 0.0f);
    // Sized by the full button count so that the Start index below is in range; each other button
    // reads as up.
    reading.buttons.assign(kPadButtonCount, false);
    reading.buttons[static_cast<int>(PadButton::Start)] = true;
    return true;
  }
};

// Each case sets up a finished three-player match, runs a single Update and checks both the reset
// of the match and the state requested. The fields start at the opposite of what is expected, so a
// reset that does nothing cannot pass.
TEST_F(LevelTest, StartOnPadZeroOrEnterAfterALocalMatchReturnsToTheShipChoiceWithTheMenuMusic) {
  struct Case {
    const char* name;
    bool pad;     // pad 0 holds Start
    bool enter;   // Enter is pressed
    bool pressF5;
    const char* expectedState;
    bool expectEditor;
  };
  const Case cases[] = {
      {"Start alone", true, false, false, "PlayerTypeMenu.json", false},
      {"Enter on the keyboard, no pad", false, true, false, "PlayerTypeMenu.json", false},
      {"F5 in the same frame is still tested, and the later request wins", true, false, true, "Level_BigLevel.json",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager& match = GameManager::GetInstance();
    match.m_matchOver = true;
    match.m_introPlaying = true;
    match.m_inMenus = false;
    match.m_winnerName = "Player2";
    for (const char* player : {"Player0", "Player1", "Player2"}) match.SetPlayer(player, PlayerInfo{});
    Space* space = MakeSpace();
    // Already dead before the frame, to show that removal still runs in a frame that also leaves
    // the match.
    MakeObject("Wreck", space)->Destroy();
    // A null source stands for a machine without pads, so in that case only the key can end the
    // match.
    InputManager input(c.pad ? std::make_unique<StartOnPadZero>() : nullptr);
    // Pads must be polled before Update, or the held Start button would not have been read yet.
    input.PollGamepads();
    if (c.pressF5) input.OnKey(nullptr, GLFW_KEY_F5, 0, GLFW_PRESS, 0);
    if (c.enter) input.OnKey(nullptr, GLFW_KEY_ENTER, 0, GLFW_PRESS, 0);
    // The combat music is on (the emitter is gone after an engine shutdown earlier in the process).
    SoundEmitter* music = match.m_music;
    match.PlayCombatMusic();
    // Level is given a pointer to a local object, so it has to be cleared again before input goes
    // out of scope at the end of the case.
    Level::UseInput(&input);

    Level level("Level_BigLevel.json");
    level.Update();
    Level::UseInput(nullptr);

    // Each case ends by setting the count to 1, so from the second case on the 3 has to come from
    // this case's three players.
    EXPECT_EQ(match.m_numPlayers, 3);
    std::vector<std::string> viewportNames;
    for (const auto& [viewportName, viewport] : Window::GetInstance().GetViewports()) viewportNames.push_back(viewportName);
    EXPECT_EQ(viewportNames, (std::vector<std::string>{"Player0", "Player1", "Player2"}));
    EXPECT_TRUE(match.m_inMenus);
    EXPECT_FALSE(match.m_matchOver);
    EXPECT_FALSE(match.m_introPlaying);
    EXPECT_EQ(match.m_winnerName, "");
    EXPECT_TRUE(match.m_players.empty());
    EXPECT_NE(match.m_cameras[0], nullptr);
    // Without an emitter there is no sound to ask, so the music checks are skipped and the rest of
    // the case still counts.
    if (music) {
      EXPECT_FALSE(music->GetSound(GameManager::kMenuMusic)->m_isPaused);
      EXPECT_TRUE(music->GetSound(GameManager::kCombatMusic)->m_isPaused);
    }
    // Dead objects still go this frame.
    EXPECT_TRUE(space->objects.empty());
    ASSERT_NE(Pending(), nullptr);
    EXPECT_EQ(Pending()->name, c.expectedState);
    // Compared as two booleans so that an unwanted editor fails as well as a missing one. With
    // Start and F5 together the menu is requested first, then F5 replaces it with an editor on
    // Level_BigLevel.json, the level's own scene.
    EXPECT_EQ(dynamic_cast<EditorLevel*>(Pending()) != nullptr, c.expectEditor);

    // The fixture cleans up once per test and not per case, so spaces, player count and viewports
    // are put back here for the next case.
    Scene::GetInstance().DestroySpaces();
    match.m_numPlayers = 1;
    match.m_winnerName = "None";
    Window::GetInstance().SetupViewports(1);
  }
}

TEST_F(LevelTest, ASceneThatDoesNotLoadGoesBackToTheMainMenu) {
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
  };
  const Case cases[] = {
      {"no such file", nullptr},
      {"not JSON", "{ \"Name\": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fallback has to load, otherwise this would test the empty main menu instead; an empty
    // JSON object is enough.
    WriteScene("MainMenu.json", "{}");
    // Gives BrokenMissing.json or BrokenText.json, so the two cases never share a file.
    const std::string sceneName = std::string("Broken") + (c.text ? "Text" : "Missing") + ".json";
    if (c.text) WriteScene(sceneName, c.text);
    // A game in progress with two players, so that the menu flag, the count of 1 and the empty
    // player list below must come from the switch back.
    GameManager::GetInstance().m_inMenus = false;
    GameManager::GetInstance().m_numPlayers = 2;
    GameManager::GetInstance().SetPlayer("Player1", PlayerInfo{});
    LogCapture log;

    GameStateManager& states = GameStateManager::GetInstance();
    states.ChangeState(std::make_unique<Level>(sceneName));
    // One call has to cover both the failed entry and the entry into the main menu; a second call
    // would hide a fallback that arrives a frame late.
    states.Update();

    // The main menu is entered in the same switch, and the reason is in the log with the file's path.
    ASSERT_NE(states.GetCurrent(), nullptr);
    EXPECT_EQ(states.GetCurrent()->name, "MainMenu.json");
    EXPECT_TRUE(log.Contains("data/scenes/" + sceneName, LogLevel::Error));
    EXPECT_TRUE(log.Contains("\"" + sceneName + "\" could not be loaded; back to \"MainMenu.json\"", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Entered level \"MainMenu.json\""));
    EXPECT_TRUE(GameManager::GetInstance().m_inMenus);
    EXPECT_EQ(GameManager::GetInstance().m_numPlayers, 1);
    EXPECT_TRUE(GameManager::GetInstance().m_players.empty());
  }
}

TEST_F(LevelTest, AMainMenuThatDoesNotLoadRunsEmptyInsteadOfLooping) {
  LogCapture log;
  GameStateManager& states = GameStateManager::GetInstance();
  // No main menu file is written in this test, so the scene used as the fallback is itself the one
  // that fails.
  states.ChangeState(std::make_unique<Level>("MainMenu.json"));
  states.Update();

  ASSERT_NE(states.GetCurrent(), nullptr);
  EXPECT_EQ(states.GetCurrent()->name, "MainMenu.json");
  // A pending state here would mean the main menu had requested itself again, which would repeat
  // at each switch.
  EXPECT_EQ(states.GetPending(), nullptr);
  EXPECT_TRUE(Scene::GetInstance().spaces.empty());
  EXPECT_TRUE(log.Contains("\"MainMenu.json\" could not be loaded and runs empty", LogLevel::Error));
}

TEST_F(LevelTest, AMenuSceneLaysOutOneViewportPerPlayer) {
  WriteScene("OptionsMenu.json", "{}");
  GameManager& match = GameManager::GetInstance();
  match.m_inMenus = true;
  match.m_numPlayers = 3;

  Level level("OptionsMenu.json");
  // Called directly, without the state manager, so the layout is the work of Initialize alone.
  // Three players give Player0 to Player2.
  level.Initialize();

  std::vector<std::string> viewportNames;
  for (const auto& [viewportName, viewport] : Window::GetInstance().GetViewports()) viewportNames.push_back(viewportName);
  EXPECT_EQ(viewportNames, (std::vector<std::string>{"Player0", "Player1", "Player2"}));
  match.m_numPlayers = 1;
  Window::GetInstance().SetupViewports(1);
}

TEST_F(LevelTest, ShutdownDestroysEverySpace) {
  MakeSpace("level");
  MakeSpace("hud");
  Level level("Harbour.json");
  // The level was never initialized; Shutdown must clear spaces it did not load itself.
  level.Shutdown();
  EXPECT_TRUE(Scene::GetInstance().spaces.empty());
}
}  // namespace

namespace {
// Collects the mesh path of every Model component anywhere in a scene file.
void CollectMeshPaths(const nlohmann::json& value, std::vector<std::string>& paths) {
  // The type check comes first because value() with a default throws on JSON that is not an
  // object. A Model without a path adds an empty string, which later fails the file check instead
  // of going unnoticed. Children are visited even below a Model, so nested objects are found at
  // any depth.
  if (value.is_object()) {
    if (value.value("Rtti Type", "") == "Model") paths.push_back(value.value("path", ""));
    for (const auto& item : value.items()) CollectMeshPaths(item.value(), paths);
  } else if (value.is_array()) {
    for (const auto& element : value) CollectMeshPaths(element, paths);
  }
}

// Uses no fixture, so the paths are relative to the working directory and the test must be run
// where data/ can be reached.
TEST(ShippedScenesTest, TheSplashAndTheMainMenuDrawMeshesThatExist) {
  for (const char* sceneName : {"Velquor.json", "MainMenu.json"}) {
    SCOPED_TRACE(sceneName);
    std::ifstream file(std::string("data/scenes/") + sceneName);
    ASSERT_TRUE(file.is_open());
    const nlohmann::json scene = nlohmann::json::parse(file);
    EXPECT_EQ(scene.value("Rtti Type", ""), "Scene");
    EXPECT_TRUE(scene.contains("Camera_Position"));
    std::vector<std::string> meshes;
    CollectMeshPaths(scene, meshes);
    // Without this a scene with no Model at all would pass, since the loop below would have
    // nothing to check.
    EXPECT_FALSE(meshes.empty());
    for (const std::string& mesh : meshes) EXPECT_TRUE(std::filesystem::is_regular_file(mesh)) << mesh;
  }
}
}  // namespace
