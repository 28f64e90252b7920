// The way from the splash into a match and out through the quit confirmation, played on the real game with
// the keyboard or with the pads, as a new player would; the scenes entered on the way must follow the menu
// graph, and the program must end with status 0.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/Engine.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/PlayerBoatChoices.h"
#include "Graphics/Window.h"
#include "Model/Model.h"
#include "Network/NetworkManager.h"
#include "support/GraphicsDriverPin.h"
#include "support/LogCapture.h"
#include "support/MenuScript.h"

namespace {
const char* const kFirstLevel = "Level_OpenSeaLevel.json";

// The scenes entered, in order, from the level log lines.
std::vector<std::string> EnteredScenes(const LogCapture& log) {
  std::vector<std::string> scenes;
  const std::string prefix = "Entered level \"";
  for (const LogCapture::Entry& entry : log.Lines()) {
    const size_t at = entry.text.find(prefix);
    if (at == std::string::npos) continue;
    const size_t begin = at + prefix.size();
    scenes.push_back(entry.text.substr(begin, entry.text.find('"', begin) - begin));
  }
  return scenes;
}

std::string Joined(const std::vector<std::string>& names) {
  std::ostringstream text;
  for (const std::string& name : names) text << name << " ";
  return text.str();
}

GameObject* FindInScene(const std::string& objectName) {
  for (const Space* space : Scene::GetInstance().spaces)
    if (GameObject* found = space->FindObjectByName(objectName)) return found;
  return nullptr;
}

// The chosen level: the match with one viewport and one ship per player, each the chosen type, named after
// its player; then the match is won and pad 0's Start leads back to the ship choice.
void PlayTheFirstLevel(MenuScript& script, const std::vector<std::string>& ships) {
  RequireState(script, kFirstLevel);
  script.Frames(10);
  const GameManager& match = GameManager::GetInstance();
  Require(!match.m_inMenus, "the match is no menu");
  Require(Window::GetInstance().GetViewports().size() == ships.size(), "one viewport per player");
  Require(match.m_players.size() == ships.size(), "one player record per player");
  for (size_t i = 0; i < ships.size(); ++i) {
    const std::string playerName = "Player" + std::to_string(i);
    const auto record = match.m_players.find(playerName);
    Require(record != match.m_players.end(), playerName + " is in the match");
    Require(record->second.m_boatArchetype == ships[i], playerName + " sails the chosen " + ships[i]);
    Require(record->second.m_index == static_cast<int>(i), playerName + " has its pad");
    Require(record->second.m_boat && record->second.m_boat->name == playerName, playerName + "'s ship is in the level");
  }
  MenuScript::Screenshot("match_" + std::to_string(ships.size()) + "_players");
  GameManager::GetInstance().m_matchOver = true;
  script.pads[0].present = true;
  script.PadTap(0, PadButton::Start);
}

// Through the quit confirmation with the keyboard: the program ends.
void QuitWithTheKeyboard(MenuScript& script) {
  script.Wait(0.35);
  script.Step(GLFW_KEY_UP);  // from "Multiplayer" round to "Quit"
  script.Tap(GLFW_KEY_ENTER);
  RequireState(script, "ConfirmationMenu.json");
  script.Wait(1.5);
  MenuScript::Screenshot("confirmation_menu");
  script.Step(GLFW_KEY_DOWN);  // from "Return" to "Quit"
  script.Tap(GLFW_KEY_ENTER);
}

const std::string kArchetypes[] = {"data/archetypes/PhantomGalleon.json", "data/archetypes/Frigate.json",
                                   "data/archetypes/Galleon.json", "data/archetypes/Trirreme.json",
                                   "data/archetypes/Junk.json"};

// Two players on the keyboard: Enter twice, Right gives player 0 the trireme, Enter confirms both, Enter
// starts, Enter picks the first level.
void KeyboardRoute(MenuScript& script, const LogCapture&) {
  RequireState(script, "MainMenu.json");
  script.Wait(1.5);  // the selected button has grown and turned its full turn
  MenuScript::Screenshot("main_menu");
  script.Tap(GLFW_KEY_ENTER);
  RequireState(script, "ChooseNumPlayers.json");
  script.Wait(1.5);
  MenuScript::Screenshot("choose_num_players");
  script.Tap(GLFW_KEY_ENTER);
  RequireState(script, "PlayerTypeMenu.json");
  Require(GameManager::GetInstance().m_numPlayers == 2, "two players chosen");
  script.Wait(1.0);  // each player's turn opens 0.3 s after the one before
  script.Step(GLFW_KEY_RIGHT);
  script.Wait(0.35);
  MenuScript::Screenshot("player_type_menu_2_players");
  script.Tap(GLFW_KEY_ENTER);
  script.Tap(GLFW_KEY_ENTER);
  RequireState(script, "LevelSelectionMenu.json");
  const std::vector<std::string> ships = {kArchetypes[3], kArchetypes[1]};
  Require(PlayerBoatChoices::GetInstance().m_paths == ships, "the choices are recorded");
  script.Wait(0.35);
  script.Step(GLFW_KEY_RIGHT);
  script.Wait(0.35);
  MenuScript::Screenshot("level_selection_menu");
  script.Step(GLFW_KEY_LEFT);
  script.Tap(GLFW_KEY_ENTER);
  PlayTheFirstLevel(script, ships);
  RequireState(script, "PlayerTypeMenu.json");
  script.Wait(0.35);
  script.Tap(GLFW_KEY_ESCAPE);
  RequireState(script, "ChooseNumPlayers.json");
  script.Wait(0.35);
  script.Tap(GLFW_KEY_ESCAPE);
  RequireState(script, "MainMenu.json");
  QuitWithTheKeyboard(script);
}

// Three or four players, each on their own pad; player 1 first takes a ship already taken, which the start
// refuses, then cancels and takes a free one.
void PadRoute(MenuScript& script, int players) {
  for (int pad = 0; pad < players; ++pad) script.pads[pad].present = true;
  RequireState(script, "MainMenu.json");
  script.PadTap(0, PadButton::A);
  RequireState(script, "ChooseNumPlayers.json");
  for (int count = 2; count < players; ++count) {
    script.Wait(0.35);
    script.Stick(0, PadAxis::LeftY, 1.0f);  // down: one more player
  }
  script.PadTap(0, PadButton::A);
  RequireState(script, "PlayerTypeMenu.json");
  Require(GameManager::GetInstance().m_numPlayers == players, "the chosen number of players");
  Require(Window::GetInstance().GetViewports().size() == static_cast<size_t>(players), "one view per player");
  script.Wait(0.4 * players + 0.2);  // each player's turn opens 0.3 s after the one before
  script.Stick(1, PadAxis::LeftX, 1.0f);  // frigate to galleon, player 0's ship
  script.Wait(0.35);
  script.PadsTap(players, PadButton::A);
  script.PadTap(0, PadButton::Start);
  script.Frames(3);
  Require(MenuScript::State() == "PlayerTypeMenu.json", "two players on one ship cannot start");
  Require(PlayerBoatChoices::GetInstance().m_paths.empty(), "a refused start records nothing");
  script.PadTap(1, PadButton::B);
  const int freeSteps = players == 4 ? 2 : 1;  // the trireme is player 3's with four players
  for (int step = 0; step < freeSteps; ++step) {
    script.Stick(1, PadAxis::LeftX, 1.0f);
    script.Wait(0.35);
  }
  MenuScript::Screenshot("player_type_menu_" + std::to_string(players) + "_players");
  script.PadTap(1, PadButton::A);
  script.PadTap(0, PadButton::Start);
  RequireState(script, "LevelSelectionMenu.json");
  std::vector<std::string> ships = {kArchetypes[2], kArchetypes[players == 4 ? 4 : 3], kArchetypes[0]};
  if (players == 4) ships.push_back(kArchetypes[3]);
  Require(PlayerBoatChoices::GetInstance().m_paths == ships, "the choices are recorded");
  script.PadTap(0, PadButton::A);
  PlayTheFirstLevel(script, ships);
  RequireState(script, "PlayerTypeMenu.json");
  script.Wait(0.35);
  script.PadTap(0, PadButton::B);
  RequireState(script, "ChooseNumPlayers.json");
  script.Wait(0.35);
  script.PadTap(0, PadButton::B);
  RequireState(script, "MainMenu.json");
  script.Wait(0.35);
  script.Stick(0, PadAxis::LeftY, -1.0f);  // up: from "Multiplayer" round to "Quit"
  script.PadTap(0, PadButton::A);
  RequireState(script, "ConfirmationMenu.json");
  script.Wait(0.35);
  script.Stick(0, PadAxis::LeftY, 1.0f);  // down: "Quit"
  script.PadTap(0, PadButton::A);
}

// The small menus on the keyboard: the network menu's two buttons into the lobby and back out of its host and
// join windows, the controls page, the credits and a return from the quit confirmation.
void SmallMenusRoute(MenuScript& script, const LogCapture&) {
  RequireState(script, "MainMenu.json");
  script.Wait(0.35);
  script.Step(GLFW_KEY_DOWN);  // "OnlinePlay"
  script.Tap(GLFW_KEY_ENTER);
  RequireState(script, "NetworkMenu.json");
  script.Wait(1.5);
  MenuScript::Screenshot("network_menu");
  script.Tap(GLFW_KEY_ENTER);  // "HostGame"
  RequireState(script, "ClientMenu.json");
  script.Frames(3);
  Require(NetworkManager::IsNetworkActive(), "the lobby hosts a game");
  MenuScript::Screenshot("host_window");
  script.Tap(GLFW_KEY_ESCAPE);
  RequireState(script, "NetworkMenu.json");
  Require(!NetworkManager::IsNetworkActive(), "leaving the host window ends the game");
  script.Wait(0.35);
  script.Step(GLFW_KEY_UP);  // "JoinGame"
  script.Tap(GLFW_KEY_ENTER);
  RequireState(script, "ClientMenu.json");
  script.Frames(3);
  MenuScript::Screenshot("join_window");
  script.Tap(GLFW_KEY_ESCAPE);
  RequireState(script, "NetworkMenu.json");
  script.Wait(0.35);
  script.Tap(GLFW_KEY_ESCAPE);
  RequireState(script, "MainMenu.json");
  script.Wait(0.35);
  script.Step(GLFW_KEY_DOWN);
  script.Wait(0.35);
  script.Step(GLFW_KEY_DOWN);  // "Controls"
  script.Tap(GLFW_KEY_ENTER);
  RequireState(script, "ControlsMenu.json");
  script.Wait(0.35);
  MenuScript::Screenshot("controls_menu");
  script.Step(GLFW_KEY_RIGHT);  // galleon to trireme
  script.Wait(0.35);
  const GameObject* picture = FindInScene("Controls");
  const GameObject* boat = FindInScene("Boat");
  Require(picture && picture->GetComponent<Model>()->MeshPath() == "data/meshes/triremeKeyboard.obj",
          "the trireme's keyboard picture");
  Require(boat && boat->GetComponent<Model>()->MeshPath() == "data/meshes/our_trirreme.obj", "the trireme");
  Require(boat->GetComponent<Transform>()->scale.x == 0.016f, "the trireme at its scale");
  script.Tap(GLFW_KEY_ESCAPE);
  RequireState(script, "MainMenu.json");
  for (int step = 0; step < 4; ++step) {
    script.Wait(0.35);
    script.Step(GLFW_KEY_DOWN);  // down to "Credits"
  }
  script.Tap(GLFW_KEY_ENTER);
  RequireState(script, "CreditsMenu.json");
  script.Frame();
  MenuScript::Screenshot("credits_menu");
  script.Tap(GLFW_KEY_ESCAPE);  // the page goes back in its first frames
  RequireState(script, "MainMenu.json");
  script.Wait(0.35);
  script.Step(GLFW_KEY_UP);  // round to "Quit"
  script.Tap(GLFW_KEY_ENTER);
  RequireState(script, "ConfirmationMenu.json");
  script.Tap(GLFW_KEY_ENTER);  // "Return", where the confirmation opens
  RequireState(script, "MainMenu.json");
  QuitWithTheKeyboard(script);
}

struct Route {
  const char* name;
  std::function<void(MenuScript&, const LogCapture&)> play;
  // The scenes entered from the main menu on, before the way back out.
  std::vector<std::string> graph;
};

// The game from start-up to its end in this process: the route, then the check that it was the menu graph's
// and that the quit ended the frame loop; exits with status 0 like the game.
void PlayTheGame(const Route& route) {
  PinGraphicsDriver();
  LogCapture log;
  Engine::Startup();
  {
    MenuScript script;
    route.play(script, log);
    script.Frames(2);
    Require(Engine::ShouldClose(), "the quit confirmation closes the window");
  }
  Engine::Shutdown();
  std::vector<std::string> expected = {"Velquor.json", "MainMenu.json"};
  expected.insert(expected.end(), route.graph.begin(), route.graph.end());
  // The quit leads to the main menu, entered once more as the program leaves it.
  expected.push_back("MainMenu.json");
  Require(EnteredScenes(log) == expected,
          "entered " + Joined(EnteredScenes(log)) + "where the menu graph gives " + Joined(expected));
  std::exit(0);
}

// The scenes from the player count on to the match and back to the confirmation.
std::vector<std::string> MatchGraph() {
  return {"ChooseNumPlayers.json", "PlayerTypeMenu.json", "LevelSelectionMenu.json", kFirstLevel,
          "PlayerTypeMenu.json",   "ChooseNumPlayers.json", "MainMenu.json",         "ConfirmationMenu.json"};
}

class MenuRoadTest : public ::testing::TestWithParam<int> {};

Route RouteOf(int which) {
  switch (which) {
    case 2: return {"two players, keyboard", KeyboardRoute, MatchGraph()};
    case 3:
    case 4:
      return {"pads", [which](MenuScript& script, const LogCapture&) { PadRoute(script, which); },
              MatchGraph()};
    default:
      return {"small menus",
              SmallMenusRoute,
              {"NetworkMenu.json", "ClientMenu.json", "NetworkMenu.json", "ClientMenu.json", "NetworkMenu.json",
               "MainMenu.json", "ControlsMenu.json",
               "MainMenu.json", "CreditsMenu.json", "MainMenu.json", "ConfirmationMenu.json", "MainMenu.json",
               "ConfirmationMenu.json"}};
  }
}

TEST_P(MenuRoadTest, FromTheSplashThroughTheMenusAndOutByTheQuitConfirmation) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Route route = RouteOf(GetParam());
  SCOPED_TRACE(route.name);
  EXPECT_EXIT(PlayTheGame(route), ::testing::ExitedWithCode(0), "");
}

std::string RouteName(const ::testing::TestParamInfo<int>& route) {
  return route.param == 0 ? std::string("SmallMenus") : std::to_string(route.param) + "Players";
}

INSTANTIATE_TEST_SUITE_P(Routes, MenuRoadTest, ::testing::Values(0, 2, 3, 4), RouteName);
}  // namespace
