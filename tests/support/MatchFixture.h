/*
 * Builds a small match level from JSON written at run time and plays it through the same
 * singletons the game uses. SetUp writes the archetypes and the scene, then a test enters the
 * level with StartLocalMatch or EnterNetworkMatch, steps it with Frame, injects contacts with
 * Touch and reads the outcome through the lookups by name. The JSON builders at the end supply the
 * files, and the spawn functions serve both the level file and a test's expected values. Match
 * state lives in GameManager, Window and FrameTimer, which outlast a test, so TearDown resets what
 * a match changes there.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/Events/EventManager.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/BoatMovement.h"
#include "Graphics/Renderer.h"
#include "Graphics/Window.h"
#include "Physics/RigidBody/RigidBody.h"
#include "Resources/ResourceMgr.h"
#include "ShippedImporters.h"
#include "support/GlContext.h"
#include "support/SceneKeySections.h"
#include "support/SceneFolderFixture.h"

// A scripted match in a scratch folder: a fixture level ("Fixture.json", one Space "level" with a layout of
// its own) and fixture archetypes (the shipped chalice, an arrow, a small ship with the ship state, life bar
// and the steering), players set up through the level as the game does, and every frame's time set
// by hand. The match record and the frame time are put back afterwards.
class MatchTest : public SceneFolderTest {
 public:
  // Relative to the scratch folder. SetUp writes the file here and StartLocalMatch puts the same
  // path in each record, so the two must agree.
  static constexpr const char* kShipArchetype = "data/archetypes/TestShip.json";
  static constexpr float kFrame = 1.0f / 60.0f;

  static void SetUpTestSuite() {
    // GoogleTest calls only the most derived static SetUpTestSuite, so the base version has to be
    // called by hand.
    SceneFolderTest::SetUpTestSuite();
    RegisterShippedImporters();
  }

  void SetUp() override {
    // Models are drawn only with their mesh, which takes a GL context.
    if (!GlContext::Acquire()) GTEST_SKIP() << "no display with an OpenGL 4.4 core context";
    // Taken before the base set-up, because relative paths after it resolve in the scratch folder.
    const std::filesystem::path repository = std::filesystem::current_path();
    SceneFolderTest::SetUp();
    std::filesystem::create_directories("data");
    // Only the meshes are linked. "data" itself stays a real directory, since the archetypes
    // written below would otherwise go through the link into the repository.
    std::filesystem::create_directory_symlink(repository / "data" / "meshes", "data/meshes");
    WriteFile("data/archetypes/Chalice.json", ScratchFolder::Read((repository / "data/archetypes/Chalice.json").string()));
    WriteFile("data/archetypes/FollowArrow.json", ArrowArchetype().dump(4));
    WriteFile(kShipArchetype, ShipArchetype().dump(4));
    // The galleon of a network match's ship types.
    WriteFile("data/archetypes/Galleon.json", ShipArchetype().dump(4));
    WriteScene("Fixture.json", FixtureLevel().dump(4));
    FrameTimer::GetInstance().SetFrameTime(kFrame);
  }

  void TearDown() override {
    // The flags return to a local match outside the menus with one player and one viewport,
    // because EnterNetworkMatch clears m_localGame and StartLocalMatch may have split the window.
    GameManager& match = GameManager::GetInstance();
    match.ClearPlayers();
    match.m_totalChalices = 0;
    match.m_matchOver = false;
    match.m_matchRunning = false;
    match.m_winnerName = "None";
    match.m_localGame = true;
    match.m_inMenus = false;
    match.m_numPlayers = 1;
    Window::GetInstance().SetupViewports(1);
    FrameTimer::GetInstance().SetFrameTime(0.0f);
    SceneFolderTest::TearDown();
  }

  // The fixture level entered as it is in a network match.
  static void EnterNetworkMatch() {
    // Unlike StartLocalMatch, this neither clears nor registers players and leaves m_numPlayers
    // and the viewports alone, so what the test set beforehand still stands when the level is
    // entered.
    GameManager& match = GameManager::GetInstance();
    match.m_localGame = false;
    match.m_inMenus = false;
    match.m_matchOver = false;
    GameStateManager::GetInstance().ChangeState(std::make_unique<::Level>("Fixture.json"));
    GameStateManager::GetInstance().Update();
  }

  // The players "Player0".. of a local match, each with the fixture ship, and the fixture level entered.
  void StartLocalMatch(int players) {
    GameManager& match = GameManager::GetInstance();
    // Drops earlier records first, so that a second start with fewer players keeps none of the old
    // ones.
    match.ClearPlayers();
    match.m_localGame = true;
    match.m_inMenus = false;
    match.m_matchOver = false;
    match.m_numPlayers = players;
    Window::GetInstance().SetupViewports(static_cast<unsigned int>(players));
    // Two players give "Player0" with index 0 and "Player1" with index 1. The same names serve for
    // Find, StatsOf and RecordOf later. The records are in place before the level is entered.
    for (int i = 0; i < players; ++i) {
      PlayerInfo record;
      record.m_boatArchetype = kShipArchetype;
      record.m_index = i;
      match.SetPlayer("Player" + std::to_string(i), record);
    }
    GameStateManager::GetInstance().ChangeState(std::make_unique<::Level>("Fixture.json"));
    GameStateManager::GetInstance().Update();
  }

  // The fixture scene has a single Space, so the front one is "level". The level must have been
  // entered first, as front() needs a non-empty list.
  static Space& LevelSpace() { return *Scene::GetInstance().spaces.front(); }
  static GameObject* Find(const std::string& objectName) { return LevelSpace().FindObjectByName(objectName); }
  // This and the helpers below return references without a null check: the name must exist, and
  // the object must carry the component asked for.
  static BoatStats& StatsOf(const std::string& shipName) { return *Find(shipName)->GetComponent<BoatStats>(); }
  static Transform& TransformOf(const std::string& objectName) { return *Find(objectName)->GetComponent<Transform>(); }
  static BoatMovement& SteeringOf(const std::string& shipName) { return *Find(shipName)->GetComponent<BoatMovement>(); }
  static PlayerInfo& RecordOf(const std::string& shipName) { return *GameManager::GetInstance().FindPlayer(shipName); }

  // One frame of logic, as the level runs it.
  static void Frame() { GameStateManager::GetInstance().Update(); }
  // A contact starting between a and b, published both ways as the collision pass does.
  static void Touch(GameObject* a, GameObject* b) {
    // The events go straight to the EventManager, so the two objects need not overlap.
    EventManager::GetInstance().Publish(CollisionStartedEvent(a, b));
    EventManager::GetInstance().Publish(CollisionStartedEvent(b, a));
  }

  // The layout of the fixture level.
  static glm::vec3 SpawnPosition(int index) { return {-300.0f + 200.0f * static_cast<float>(index), 0.0f, 100.0f}; }
  // Each index has its own x and its own turn about y, so slots can be told apart: index 1 is at x
  // -100 turned 90, index 3 at x 300 turned 270.
  static glm::vec3 SpawnRotation(int index) { return {0.0f, 90.0f * static_cast<float>(index), 0.0f}; }
  // Differs from the y of 0 that the layout gives its chalice positions, so a test can tell the
  // two heights apart.
  static constexpr float kChaliceHeight = 12.0f;

 private:
  // The fixture level's layout must not reach later tests.
  std::unique_ptr<MatchLayoutSnapshot> m_layout = std::make_unique<MatchLayoutSnapshot>();

  // The parent folders come first because ofstream does not create them. The temporary stream
  // closes at the end of its statement, so the file is complete on return.
  void WriteFile(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(relative).parent_path());
    std::ofstream(relative, std::ios::binary) << text;
  }

  // In nlohmann::json a brace list made up of pairs that start with a string becomes an object,
  // and other lists become arrays. The builders below depend on this: with one brace pair fewer,
  // "Spaces" would be an object instead of an array holding one.
  static nlohmann::json Vec3(const glm::vec3& v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
  // The mesh is a bare file name, found through the linked meshes folder.
  static nlohmann::json ModelKeys(const std::string& mesh, const std::string& shader) {
    return {{"Rtti Type", "Model"},   {"path", "data/meshes/" + mesh}, {"shaderName", shader},
            {"faceRenderMode", 1032}, {"triangleRenderOrder", 2305},   {"fillmode", 6914},
            {"colour", {{"x", 1}, {"y", 1}, {"z", 1}, {"w", 1}}},      {"shouldRender", true}};
  }

  // Follows "Player0", the first name StartLocalMatch registers, 100 units above it.
  static nlohmann::json ArrowArchetype() {
    return {{"Rtti Type", "GameObject"},
            {"Name", "FollowArrow"},
            {"Components",
             {{{"Rtti Type", "Transform"}, {"pos", Vec3({0, 0, 0})}},
              ModelKeys("follow_arrow.obj", "simple"),
              {{"Rtti Type", "FollowAnObject"}, {"ToFollow Name", "Player0"}, {"Offset", Vec3({0, 100, 0})}},
              {{"Rtti Type", "ArrowInterpolator"}}}}};
  }

  // The ship's own position (5, 0, 5) matches no SpawnPosition, whose z is 100, so a ship placed
  // by the level can be told from one left where its archetype puts it. The inverse mass of 0.001
  // means a mass of 1000.
  static nlohmann::json ShipArchetype() {
    const nlohmann::json billboard = {
        {"Rtti Type", "GameObject"},
        {"Name", "Billboard"},
        {"Components",
         {{{"Rtti Type", "Transform"}, {"pos", Vec3({0, 40, 0})}},
          ModelKeys("KV_MR_Chalice.obj", "light"),
          {{"Rtti Type", "Billboard"}, {"Scale", Vec3({4, 4, 4})}},
          {{"Rtti Type", "ChalliceBillboard"}},
          {{"Rtti Type", "IAmOkayWithParenting"}}}}};
    return {{"Rtti Type", "GameObject"},
            {"Name", "TestShip"},
            {"Components",
             {{{"Rtti Type", "Transform"}, {"pos", Vec3({5, 0, 5})}},
              {{"Rtti Type", "RigidBody"}, {"rbstate", 2}, {"invmass", 0.001}, {"ignoregravity", true}},
              ModelKeys("cube.obj", "light"),
              {{"Rtti Type", "CollisionListener"}},
              {{"Rtti Type", "BoatMovement"}},
              {{"Rtti Type", "BoatStats"}, {"health", 300.0}},
              {{"Rtti Type", "BoatLifebar"}}}},
            {"Children", {billboard}},
            {"BVs", {{{"Rtti Type", "AABB"}, {"min", Vec3({-10, -3, -5})}, {"max", Vec3({10, 5, 5})},
                      {"Collision group", 0}, {"Updatable", false}}}}};
  }

  static nlohmann::json FixtureLevel() {
    nlohmann::json level = {{"Rtti Type", "Scene"},
                            {"Name", "Fixture"},
                            {"GenericChaliceHeight", kChaliceHeight},
                            {"Spaces", {{{"Rtti Type", "Space"}, {"Name", "level"}}}}};
    // Spawn points are written for every possible slot, whatever number of players a test starts.
    for (int i = 0; i < GameManager::kMaxPlayers; ++i) {
      level["PlayerPosition" + std::to_string(i)] = Vec3(SpawnPosition(i));
      level["PlayerRotation" + std::to_string(i)] = Vec3(SpawnRotation(i));
    }
    // The three layouts hold 3, 4 and 5 positions and differ in z (20, 30, 40), so a chalice's z
    // tells which layout was used. "Chalice3p2", for example, is at (20, 0, 30).
    for (int i = 0; i < 3; ++i) level["Chalice2p" + std::to_string(i)] = Vec3({10.0f * i, 0, 20});
    for (int i = 0; i < 4; ++i) level["Chalice3p" + std::to_string(i)] = Vec3({10.0f * i, 0, 30});
    for (int i = 0; i < 5; ++i) level["Chalice4p" + std::to_string(i)] = Vec3({10.0f * i, 0, 40});
    return level;
  }
};
