#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/Level.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/PlayerBoatChoices.h"
#include "Graphics/Window.h"
#include "Network/NetDropLog.h"
#include "Network/NetworkManager.h"
#include "Network/NetProtocol.h"
#include "Resources/ResourceMgr.h"
#include "ShippedImporters.h"
#include "support/GlContext.h"
#include "support/SceneFolderFixture.h"
#include "support/SceneKeySections.h"
#include "support/SimulatedLan.h"
#include "support/TestPeer.h"

// This machine in a network game, in a scratch folder that sees the shipped archetypes, meshes and sounds:
// small scenes of its own ("NetMatch.json", a match level with one Space "level" and a layout; and lobby,
// ship-choice and level-choice scenes with the objects the records look for), a TestPeer as the current peer,
// and the other players' ships made through SpawnRemotePlayer as the peers make them. Everything the records
// touch is put back afterwards.
class NetworkMatchTest : public SceneFolderTest {
 public:
  static constexpr const char* kMatchLevel = "NetMatch.json";
  static constexpr const char* kLobbyScene = "ClientMenu.json";

  static void SetUpTestSuite() {
    SceneFolderTest::SetUpTestSuite();
    RegisterShippedImporters();
  }

 protected:
  void SetUp() override {
    if (!GlContext::Acquire()) GTEST_SKIP() << "no display with an OpenGL 4.4 core context";
    const std::filesystem::path repository = std::filesystem::current_path();
    SceneFolderTest::SetUp();
    std::filesystem::create_directories("data/scenes");
    for (const char* folder : {"archetypes", "meshes", "sfx", "textures", "music"})
      std::filesystem::create_directory_symlink(repository / "data" / folder, std::string("data/") + folder);
    WriteScene(kMatchLevel, MatchLevel().dump(4));
    WriteScene(kLobbyScene, MenuScene(false).dump(4));
    WriteScene("PlayerTypeMenu.json", MenuScene(true).dump(4));
    WriteScene("LevelSelectionMenu.json", MenuScene(false).dump(4));
    WriteScene("NetworkMenu.json", MenuScene(false).dump(4));
    FrameTimer::GetInstance().SetFrameTime(1.0f / 60.0f);
    NetDropLog::ResetThinning();
  }

  void TearDown() override {
    NetworkManager& network = NetworkManager::GetInstance();
    network.Shutdown();
    network.m_chosenLevelIndex = -1;
    network.m_goToShipChoice = false;
    network.m_shipTypes = {2, 1, 0, 2};
    GameManager& match = GameManager::GetInstance();
    match.ClearPlayers();
    match.m_localGame = true;
    match.m_inMenus = false;
    match.m_matchOver = false;
    match.m_matchRunning = false;
    match.m_introPlaying = false;
    match.m_cinematic = false;
    match.m_totalChalices = 0;
    match.m_numPlayers = 1;
    match.m_winnerName = "None";
    match.m_lobbyConfirmed.fill(false);
    PlayerBoatChoices::GetInstance().m_levelCursor = 0;
    Window::GetInstance().SetupViewports(1);
    FrameTimer::GetInstance().SetFrameTime(0.0f);
    NetDropLog::ResetThinning();
    SceneFolderTest::TearDown();
  }

  // A TestPeer of ownIndex as the current peer of a network game, its own entries started as a connected
  // peer's are; in game when inGame.
  TestPeer& StartPeer(int ownIndex, bool inGame) {
    GameManager::GetInstance().m_localGame = false;
    auto made = std::make_unique<TestPeer>(ownIndex, nullptr);
    TestPeer& peer = *made;
    NetworkManager::GetInstance().StartSession(std::move(made));
    if (ownIndex >= 0) {
      peer.m_eventSequence[static_cast<size_t>(ownIndex)] = 0;
      peer.m_scoreSequence[static_cast<size_t>(ownIndex)] = 0;
      peer.m_stateSequence[static_cast<size_t>(ownIndex)] = 0;
    }
    peer.m_inGame = inGame;
    return peer;
  }

  // The match level entered by this machine as ownIndex (its own ship the galleon), in game.
  TestPeer& EnterMatch(int ownIndex) {
    NetworkManager::GetInstance().m_shipTypes[static_cast<size_t>(ownIndex)] = 2;
    TestPeer& peer = StartPeer(ownIndex, true);
    GameManager& match = GameManager::GetInstance();
    match.m_inMenus = false;
    Enter(kMatchLevel);
    match.m_matchRunning = true;
    return peer;
  }


 public:
  // Enters sceneFile at once, as the next frame would.
  static void Enter(const std::string& sceneFile) {
    GameStateManager::GetInstance().ChangeState(std::make_unique<Level>(sceneFile));
    GameStateManager::GetInstance().Update();
  }

  // The ship of playerIndex made as the peers make it for a first record, with that ship type.
  static GameObject* SpawnRemote(int playerIndex, int shipType) {
    NetworkManager::GetInstance().m_shipTypes[static_cast<size_t>(playerIndex)] = shipType;
    NetworkManager::SpawnRemotePlayer(playerIndex);
    const PlayerInfo* player = GameManager::GetInstance().FindPlayer("Player" + std::to_string(playerIndex));
    return player ? player->m_boat : nullptr;
  }

  // A record of that kind from sender with that number and payload, as a peer builds it.
  template <typename Payload>
  static NetMessage Record(NetMessageType type, int sender, int sequence, const Payload& payload) {
    NetMessage message = Record(type, sender, sequence);
    WritePayload(message, payload);
    return message;
  }
  static NetMessage Record(NetMessageType type, int sender, int sequence) {
    NetMessage message;
    message.type = static_cast<std::int32_t>(type);
    message.sender = sender;
    message.sequence = sequence;
    return message;
  }

  // Live objects of the scene whose name starts with prefix.
  static int CountNamed(const std::string& prefix) {
    int count = 0;
    for (const Space* space : Scene::GetInstance().spaces)
      for (const GameObject* object : space->objects)
        if (object->alive && object->name.rfind(prefix, 0) == 0) ++count;
    return count;
  }
  static GameObject* Find(const std::string& objectName) { return Scene::GetInstance().FindObjectByName(objectName); }
  // The name of the scene the game changes to next, "" when none is asked for.
  static std::string PendingScene() {
    const BaseGameState* pending = GameStateManager::GetInstance().GetPending();
    return pending ? pending->name : "";
  }

 protected:
  SimulatedLan m_lan{7};

 private:
  std::unique_ptr<MatchLayoutSnapshot> m_layout = std::make_unique<MatchLayoutSnapshot>();

  static nlohmann::json Vec3(const glm::vec3& v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

  static nlohmann::json Marker(const std::string& objectName) {
    return {{"Rtti Type", "GameObject"},
            {"Name", objectName},
            {"Components",
             {{{"Rtti Type", "Transform"}, {"pos", Vec3({0, 0, 0})}},
              {{"Rtti Type", "Model"},
               {"path", "data/meshes/cube.obj"},
               {"shaderName", "texture"},
               {"faceRenderMode", 1032},
               {"triangleRenderOrder", 2305},
               {"fillmode", 6914},
               {"colour", {{"x", 1}, {"y", 1}, {"z", 1}, {"w", 1}}},
               {"shouldRender", true}}}}};
  }

  // A menu scene with the four "arrows" markers, and the ship-choice menu's controller when asked.
  static nlohmann::json MenuScene(bool withController) {
    nlohmann::json objects = nlohmann::json::array();
    if (withController)
      objects.push_back({{"Rtti Type", "GameObject"},
                         {"Name", "Menucontroller"},
                         {"Components", {{{"Rtti Type", "PlayersTypeMenu"}}}}});
    for (int i = 1; i <= 4; ++i) objects.push_back(Marker("arrows" + std::to_string(i)));
    return {{"Rtti Type", "Scene"},
            {"Name", "Menu"},
            {"Spaces", {{{"Rtti Type", "Space"}, {"Name", "level"}, {"GameObjects", objects}}}}};
  }

  static nlohmann::json MatchLevel() {
    nlohmann::json level = {{"Rtti Type", "Scene"},
                            {"Name", "NetMatch"},
                            {"GenericChaliceHeight", 12.0},
                            {"Spaces", {{{"Rtti Type", "Space"}, {"Name", "level"}}}}};
    for (int i = 0; i < GameManager::kMaxPlayers; ++i) {
      level["PlayerPosition" + std::to_string(i)] = Vec3({-300.0f + 200.0f * static_cast<float>(i), 0.0f, 100.0f});
      level["PlayerRotation" + std::to_string(i)] = Vec3({0.0f, 0.0f, 0.0f});
    }
    for (int i = 0; i < 3; ++i) level["Chalice2p" + std::to_string(i)] = Vec3({10.0f * i, 0, 20});
    for (int i = 0; i < 4; ++i) level["Chalice3p" + std::to_string(i)] = Vec3({10.0f * i, 0, 30});
    for (int i = 0; i < 5; ++i) level["Chalice4p" + std::to_string(i)] = Vec3({10.0f * i, 0, 40});
    return level;
  }
};
