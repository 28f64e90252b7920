// Three real game processes on this machine's loopback: a host and two clients go from the main menu through
// the lobby, the ship choice and the level choice into one match, and out again when the host leaves.
// Uses the game's port 8001, so it runs on its own (the CTest "LanLoopback", serialised); elsewhere it skips.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/Level/MatchIntro.h"
#include "Graphics/Window.h"
#include "Gameplay/MatchRecords.h"
#include "Network/Client.h"
#include "Network/Host.h"
#include "Network/NetworkManager.h"
#include "support/GraphicsDriverPin.h"
#include "support/MenuScript.h"

// Runs one test that starts this binary three more times, each copy with a role in its
// environment, and each copy plays its role through the real menus by scripted key presses. The
// copies share no memory: they meet over the loopback, and each waits for what its own game shows
// before it presses on, so the waits of one script must fit the steps of the others. The parent
// test polls the exit codes, kills what is still running at a deadline and prints the end of a
// failed copy's log.
extern char** environ;

namespace {
constexpr const char* kRoleVariable = "NAVAL_LAN_ROLE";
constexpr const char* kFirstLevel = "Level_OpenSeaLevel.json";
constexpr int kArenaChaliceId = 5;

// Frames of the game until done() holds, at most seconds of frame time; fails with what was awaited.
void RunUntil(MenuScript& script, const std::function<bool()>& done, double seconds, const std::string& what) {
  // The limit counts wall time from steady_clock, so slower frames mean fewer of them within it.
  // done() is tested before the clock, so a condition that already holds costs no frame.
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    const GameManager& match = GameManager::GetInstance();
    Require(std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds),
            "timed out waiting for " + what + " in \"" + MenuScript::State() + "\" (intro " +
                std::to_string(match.m_introPlaying) + ", cinematic " + std::to_string(match.m_cinematic) +
                ", running " + std::to_string(match.m_matchRunning) + ", over " + std::to_string(match.m_matchOver) + ")");
    script.Frame();
  }
}
void RunUntilState(MenuScript& script, const std::string& scene, double seconds) {
  RunUntil(script, [&] { return MenuScript::State() == scene; }, seconds, "\"" + scene + "\"");
}

// Searches every space and returns the first match, or null when no space holds the id, as before
// the level is loaded.
GameObject* FindChalice(int id) {
  for (Space* space : Scene::GetInstance().spaces)
    if (GameObject* chalice = space->FindObjectByChaliceId(id)) return chalice;
  return nullptr;
}
// A missing chalice or transform gives false, so a wait on this cannot end just because the level
// is not there yet. Half of kParkedY is the threshold, so the chalice need not lie exactly at the
// parked height.
bool ChaliceIsGone(int id) {
  GameObject* chalice = FindChalice(id);
  auto* transform = chalice ? chalice->GetComponent<Transform>() : nullptr;
  return transform && transform->position.y < Chalice::kParkedY / 2.0f;
}
// Null as long as the player or the boat does not exist, so callers wait for it before they read a
// position.
Transform* ShipOf(const std::string& playerName) {
  const PlayerInfo* player = GameManager::GetInstance().FindPlayer(playerName);
  return player && player->m_boat ? player->m_boat->GetComponent<Transform>() : nullptr;
}

// Main menu to the network menu's button at index (0 host, 1 join), pressed.
void OpenTheLobby(MenuScript& script, bool join) {
  RunUntilState(script, "MainMenu.json", 30);
  script.Wait(0.35);
  script.Step(GLFW_KEY_DOWN);  // "OnlinePlay"
  script.Tap(GLFW_KEY_ENTER);
  RunUntilState(script, "NetworkMenu.json", 30);
  script.Wait(0.35);
  // The menu opens on the host button, so a host presses Enter at once and a client steps once
  // first. Both then land in ClientMenu.json.
  if (join) script.Step(GLFW_KEY_UP);
  script.Tap(GLFW_KEY_ENTER);
  RunUntilState(script, "ClientMenu.json", 30);
}

void EnterTheMatch(MenuScript& script) {
  RunUntilState(script, kFirstLevel, 90);
  // The level's scene alone is not enough: the peer must also be in the game. The peer is fetched
  // anew each frame, and null counts as not yet.
  RunUntil(script, [] { const BaseNetwork* peer = NetworkManager::CurrentPeer(); return peer && peer->m_inGame; }, 60,
           "the match to start");
  // A network match's intro plays to its end (no skip); three software-drawn games are slow, so this one flies
  // fast.
  const GameManager& match = GameManager::GetInstance();
  // Without an own player, boat or intro nothing is shortened, and the wait below takes the intro
  // at its usual length.
  if (const PlayerInfo* own = GameManager::GetInstance().FindPlayer(MatchRecords::LocalPlayerName()))
    if (auto* intro = own->m_boat ? own->m_boat->GetComponent<MatchIntro>() : nullptr) {
      intro->m_flightDuration = 1.0f;
      intro->m_panDuration = 0.5f;
    }
  RunUntil(script, [&] { return match.m_matchRunning && !match.m_cinematic; }, 60, "the intro to end");
}

void PlayTheHost(MenuScript& script) {
  OpenTheLobby(script, false);
  // The cast gives null for no peer and for a peer that is not a Host, so both read as not ready.
  RunUntil(script, [] { const auto* host = dynamic_cast<const Host*>(NetworkManager::CurrentPeer()); return host && host->ClientCount() == 2; },
           60, "two clients");
  script.Tap(GLFW_KEY_ENTER);
  RunUntilState(script, "PlayerTypeMenu.json", 30);
  script.Wait(0.5);
  script.Tap(GLFW_KEY_ENTER);  // confirm the own ship
  const GameManager& match = GameManager::GetInstance();
  // Three entries for three players: the host and the two clients. The host's next Enter must not
  // come before the last of them.
  RunUntil(script, [&] { return match.m_lobbyConfirmed[0] && match.m_lobbyConfirmed[1] && match.m_lobbyConfirmed[2]; }, 60,
           "every player's confirmation");
  script.Wait(0.5);
  script.Tap(GLFW_KEY_ENTER);
  RunUntilState(script, "LevelSelectionMenu.json", 30);
  script.Wait(2.0);  // the clients follow the cursor
  script.Tap(GLFW_KEY_ENTER);  // "Level1"
  EnterTheMatch(script);
  // A client's ship, moving on this screen.
  RunUntil(script, [] { return ShipOf("Player1") != nullptr; }, 30, "player 1's ship");
  // A copy, so it stays the starting point while the ship is looked up afresh each frame. The
  // movement comes from client1's three presses of W in its own process.
  const glm::vec3 before = ShipOf("Player1")->position;
  RunUntil(script, [&] { return glm::length(ShipOf("Player1")->position - before) > 5.0f; }, 40, "player 1's ship to move");
  RunUntil(script, [] { return ChaliceIsGone(kArenaChaliceId); }, 60, "the chalice player 1 took to go");
  // The host's win ends the match for all; its return starts the rematch, and leaving the ship choice ends the
  // game for everyone.
  GameManager& won = GameManager::GetInstance();
  // These fields change this process alone. The clients wait for m_matchOver in their own memory,
  // so the queued win has to reach them.
  won.m_matchOver = true;
  won.m_matchRunning = false;
  won.m_winnerName = "Player0";
  MatchRecords::QueueMatchWon();
  script.Wait(2.0);
  script.Tap(GLFW_KEY_ENTER);
  RunUntilState(script, "PlayerTypeMenu.json", 30);
  // Each client must itself see PlayerTypeMenu.json before Escape takes everyone on. Its wait
  // looks at the current scene only, so one that was passed between two looks would be missed.
  script.Wait(3.0);
  script.Tap(GLFW_KEY_ESCAPE);
  RunUntilState(script, "NetworkMenu.json", 30);
  script.Wait(1.0);
}

void PlayAClient(MenuScript& script, int which) {
  OpenTheLobby(script, true);
  NetworkManager& network = NetworkManager::GetInstance();
  // Fills the menu's input buffer directly instead of typing; the nine characters need ten bytes
  // with the closing zero. The two frames after it run before Enter is pressed.
  std::strcpy(network.m_ipInput.data(), "127.0.0.1");
  script.Frames(2);
  script.Tap(GLFW_KEY_ENTER);
  RunUntil(script, [] { const auto* client = dynamic_cast<const Client*>(NetworkManager::CurrentPeer()); return client && client->m_connected; },
           60, "the host's answer");
  RunUntilState(script, "PlayerTypeMenu.json", 90);
  // Client 1 confirms after 2 seconds and client 2 after 3, so the confirmations come one after
  // the other.
  script.Wait(1.0 + which);
  script.Tap(GLFW_KEY_ENTER);  // confirm the own ship
  // From here on a client presses no menu key: the host's choices carry it through the level
  // choice, the match and back.
  RunUntilState(script, "LevelSelectionMenu.json", 90);
  EnterTheMatch(script);
  const GameManager& match = GameManager::GetInstance();
  if (which == 1) {
    // Full speed ahead, then over the first chalice.
    for (int gear = 0; gear < 3; ++gear) {
      script.Tap(GLFW_KEY_W);
      script.Wait(0.3);
    }
    script.Wait(4.0);
    // Relies on client1 having joined ahead of client2; the parent starts it a second earlier.
    const PlayerInfo* own = GameManager::GetInstance().FindPlayer("Player1");
    GameObject* chalice = FindChalice(kArenaChaliceId);
    Require(own && own->m_boat && chalice, "an own ship and the first chalice");
    // Called directly, so the test does not depend on steering. No frame runs before the next
    // check, so the chalice must be parked within this call.
    chalice->GetComponent<Chalice>()->TryPickUp(*own->m_boat);
    Require(ChaliceIsGone(kArenaChaliceId), "the chalice taken here is parked");
  } else {
    RunUntil(script, [] { return ChaliceIsGone(kArenaChaliceId); }, 60, "the chalice player 1 took to go");
  }
  RunUntil(script, [&] { return match.m_matchOver; }, 90, "the host's win");
  // Same order as the host's script: first the ship choice of the rematch, then the network menu
  // once the host leaves.
  RunUntilState(script, "PlayerTypeMenu.json", 60);
  RunUntilState(script, "NetworkMenu.json", 60);
  Require(!NetworkManager::IsNetworkActive(), "the game ended with the host");
}

// One machine's part, in a process of its own started by the test below.
TEST(LanLoopbackMachine, PlaysItsPart) {
  // In an ordinary run of the whole binary the variable is unset and this test skips; StartMachine
  // sets it for the copies.
  const char* role = std::getenv(kRoleVariable);
  if (!role) GTEST_SKIP() << "a part of LanLoopbackTest";
  PinGraphicsDriver();
  Engine::Startup();
  // A small window: three games share the software renderer.
  Window::GetInstance().Resize(640, 360);
  {
    // The inner block destroys the script before Engine::Shutdown runs.
    MenuScript script;
    const std::string part = role;
    if (part == "host")
      PlayTheHost(script);
    else
      PlayAClient(script, part == "client1" ? 1 : 2);
  }
  Engine::Shutdown();
  // Exit code 0 is what the parent expects from a copy whose script ran to its end.
  std::exit(0);
}

// Returns the new process's id, or -1 if it could not be started.
pid_t StartMachine(const std::string& role, const std::string& logFile) {
  const std::string self = "/proc/self/exe";
  std::vector<std::string> arguments = {self, "--gtest_filter=LanLoopbackMachine.PlaysItsPart"};
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
  // Added to a copy of the environment, so the parent itself never gets a role.
  environment.push_back(std::string(kRoleVariable) + "=" + role);
  std::vector<char*> argv, envp;
  // Pointers are taken once the vectors are complete: a later push_back could move the strings and
  // leave these dangling.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output is opened on the log first and then duplicated onto standard error, so both
  // share one file position and do not overwrite each other.
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

std::string Tail(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  std::ostringstream tail;
  // With 40 lines it starts at index 15, with 10 at index 0. The test comes before the subtraction
  // because size_t would wrap below zero.
  for (size_t i = lines.size() > 25 ? lines.size() - 25 : 0; i < lines.size(); ++i) tail << lines[i] << "\n";
  return tail.str();
}

TEST(LanLoopbackTest, AHostAndTwoClientsJoinPlayOneMatchAndLeaveTogether) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!std::getenv("NAVAL_LAN_LOOPBACK")) GTEST_SKIP() << "runs as the serialised CTest \"LanLoopback\" (port 8001)";
  const std::string folder = ::testing::TempDir();
  const std::vector<std::string> roles = {"host", "client1", "client2"};
  std::vector<pid_t> machines;
  for (const std::string& role : roles) {
    machines.push_back(StartMachine(role, folder + "lan_" + role + ".log"));
    ASSERT_GT(machines.back(), 0) << role;
    // The host first, so the clients find it listening.
    std::this_thread::sleep_for(std::chrono::seconds(role == "host" ? 3 : 1));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  // -1 marks a copy still running; no exit code can equal it, as those lie between 0 and 255.
  std::vector<int> results(roles.size(), -1);
  for (size_t done = 0; done < roles.size();) {
    for (size_t k = 0; k < roles.size(); ++k) {
      if (results[k] != -1) continue;
      int status = 0;
      if (waitpid(machines[k], &status, WNOHANG) == machines[k]) {
        // A copy ended by signal 11 gives 139, the way a shell reports it.
        results[k] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        ++done;
      }
    }
    // The second waitpid blocks until the killed copy is reaped. 999 lies outside exit codes and
    // signal results, and filling every open entry ends the outer loop.
    if (std::chrono::steady_clock::now() > deadline) {
      for (size_t k = 0; k < roles.size(); ++k)
        if (results[k] == -1) {
          kill(machines[k], SIGKILL);
          waitpid(machines[k], nullptr, 0);
          results[k] = 999;
          ++done;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  for (size_t k = 0; k < roles.size(); ++k)
    EXPECT_EQ(results[k], 0) << roles[k] << " (999: still running at the deadline); its output ends:\n"
                             << Tail(folder + "lan_" + roles[k] + ".log");
}
}  // namespace
