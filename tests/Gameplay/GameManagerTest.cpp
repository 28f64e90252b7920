/*
 * Checks the match manager's own state and the shared state it writes to: start layout, player
 * records, cameras and music. The layout travels through JSON in both directions, alone and inside
 * a scene file, and loading puts one generic height over the chalice points. Replacing or clearing
 * a player record takes its cameras off the renderer's list and republishes the players. Most
 * tests build their own GameManager, but the scene test uses the global one, since that is the one
 * the scene reads and writes. The music tests compare the mixed sound itself.
 */
#include "Gameplay/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "Composition/Scene.h"
#include "Graphics/Camera.h"
#include "Graphics/MatchPlayers.h"
#include "Graphics/Renderer.h"
#include "Graphics/Window.h"
#include "Composition/SoundEmitter.h"
#include "support/EmitterAudioFixture.h"
#include "support/ObjectModelFixture.h"
#include "support/ScratchFolder.h"

namespace {
void ExpectVec3(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// The match manager makes its music emitter through the Factory, so these register the engine's types.
using GameManagerTest = ObjectModelTest;
using GameManagerCameraTest = ObjectModelTest;

TEST_F(GameManagerTest, StartsWithTheDefaultLayoutFlagsAndOneViewport) {
  // Done before the constructor runs on purpose: the constructor has to replace these three
  // viewports, which the last check confirms.
  Window::GetInstance().SetupViewports(3);
  const GameManager match;

  // The name feeds SCOPED_TRACE, so a failure in the loop tells which point is wrong.
  struct Case {
    const char* name;
    glm::vec3 actual;
    glm::vec3 expected;
  };
  const Case points[] = {
      {"player 0 position", match.m_playerPositions[0], {-1550.256f, 0.0f, 850.78424f}},
      {"player 1 position", match.m_playerPositions[1], {1550.256f, 0.0f, 850.78424f}},
      {"player 2 position", match.m_playerPositions[2], {-1550.256f, 0.0f, -850.78424f}},
      {"player 3 position", match.m_playerPositions[3], {1550.256f, 0.0f, -850.78424f}},
      {"player 0 rotation", match.m_playerRotations[0], {0.0f, 0.0f, 0.0f}},
      {"player 1 rotation", match.m_playerRotations[1], {0.0f, 180.0f, 0.0f}},
      {"player 2 rotation", match.m_playerRotations[2], {0.0f, 0.0f, 0.0f}},
      {"player 3 rotation", match.m_playerRotations[3], {0.0f, 180.0f, 0.0f}},
      {"2p chalice 0", match.m_chaliceLayout2[0], {400.0f, 15.0f, 0.0f}},
      {"2p chalice 2", match.m_chaliceLayout2[2], {-200.0f, 15.0f, -200.0f}},
      {"3p chalice 0", match.m_chaliceLayout3[0], {200.0f, 15.0f, 200.0f}},
      {"3p chalice 3", match.m_chaliceLayout3[3], {200.0f, 15.0f, -200.0f}},
      {"4p chalice 1", match.m_chaliceLayout4[1], {100.0f, 15.0f, 300.0f}},
      {"4p chalice 4", match.m_chaliceLayout4[4], {-300.0f, 15.0f, -100.0f}},
  };
  for (const Case& c : points) {
    SCOPED_TRACE(c.name);
    ExpectVec3(c.actual, c.expected);
  }
  EXPECT_EQ(match.m_genericChaliceHeight, 0.0f);
  EXPECT_TRUE(match.m_localGame);
  EXPECT_FALSE(match.m_introPlaying || match.m_cinematic || match.m_matchRunning || match.m_matchOver ||
               match.m_inMenus);
  EXPECT_EQ(match.m_winnerName, "None");
  EXPECT_EQ(match.m_totalChalices, 0);
  EXPECT_EQ(match.m_numPlayers, 1);
  EXPECT_EQ(match.m_networkRole, 0);
  EXPECT_TRUE(match.m_players.empty());
  for (bool confirmed : match.m_lobbyConfirmed) EXPECT_FALSE(confirmed);
  for (const auto& camera : match.m_cameras) EXPECT_EQ(camera, nullptr);

  // The earlier three-player layout is replaced by one whole-window viewport.
  std::vector<std::string> viewportNames;
  for (const auto& [viewportName, viewport] : Window::GetInstance().GetViewports()) viewportNames.push_back(viewportName);
  EXPECT_EQ(viewportNames, std::vector<std::string>{"Player0"});
}

TEST_F(GameManagerTest, SaveLayoutWritesEveryKeyAndLoadLayoutReadsThemBack) {
  GameManager saved;
  saved.m_playerPositions[2] = {-10.5f, 1.0f, 20.25f};
  saved.m_playerRotations[3] = {0.0f, 90.0f, 5.0f};
  // As after a load: every chalice point at the generic height.
  nlohmann::json heightOnly = {{"GenericChaliceHeight", 12.5}};
  // Loading writes the generic height into every chalice point. The points must stand at 12.5
  // before saving, because the second load below would otherwise change their y and the two
  // objects would differ.
  saved.LoadLayout(heightOnly);
  saved.m_chaliceLayout2[1] = {7.0f, 12.5f, -7.0f};
  saved.m_chaliceLayout4[4] = {1.0f, 12.5f, 2.0f};
  nlohmann::json topLevel = {{"Name", "Arena"}};
  saved.SaveLayout(topLevel);

  std::vector<std::string> keys;
  // The JSON object iterates in sorted key order, so the expected list is alphabetical: 12 chalice
  // points, the height, the name that was already there, 4 positions and 4 rotations, 22 in all.
  for (const auto& item : topLevel.items()) keys.push_back(item.key());
  const std::vector<std::string> expectedKeys = {
      "Chalice2p0", "Chalice2p1", "Chalice2p2", "Chalice3p0", "Chalice3p1", "Chalice3p2", "Chalice3p3",
      "Chalice4p0", "Chalice4p1", "Chalice4p2", "Chalice4p3", "Chalice4p4", "GenericChaliceHeight", "Name",
      "PlayerPosition0", "PlayerPosition1", "PlayerPosition2", "PlayerPosition3", "PlayerRotation0",
      "PlayerRotation1", "PlayerRotation2", "PlayerRotation3"};
  EXPECT_EQ(keys, expectedKeys);
  EXPECT_TRUE(topLevel["GenericChaliceHeight"].is_number_float());
  // -10.5 and 20.25 are exact in a float, so the doubles in the JSON can be compared for equality.
  EXPECT_EQ(topLevel["PlayerPosition2"], (nlohmann::json{{"x", -10.5}, {"y", 1.0}, {"z", 20.25}}));

  GameManager loaded;
  loaded.LoadLayout(topLevel);
  nlohmann::json again = {{"Name", "Arena"}};
  loaded.SaveLayout(again);
  EXPECT_EQ(again, topLevel);
}

TEST_F(GameManagerTest, LoadLayoutKeepsWhatIsMissingButPutsEveryChaliceAtTheGenericHeight) {
  GameManager match;
  match.m_playerPositions[0] = {1.0f, 2.0f, 3.0f};
  nlohmann::json topLevel = {{"PlayerPosition1", {{"x", 5.0}, {"z", 6.0}}},
                             {"PlayerPosition2", nullptr},
                             {"GenericChaliceHeight", 4}};
  // The null position counts as missing, and the integer 4 is accepted as a height. Reading
  // through operator[] on a non-const object would add absent keys, which is why the size is
  // checked at the end.
  match.LoadLayout(topLevel);

  ExpectVec3(match.m_playerPositions[0], {1.0f, 2.0f, 3.0f});
  // A vector member that is missing keeps its value.
  ExpectVec3(match.m_playerPositions[1], {5.0f, 0.0f, 6.0f});
  ExpectVec3(match.m_playerPositions[2], {-1550.256f, 0.0f, -850.78424f});
  for (const glm::vec3& point : match.m_chaliceLayout2) EXPECT_EQ(point.y, 4.0f);
  for (const glm::vec3& point : match.m_chaliceLayout3) EXPECT_EQ(point.y, 4.0f);
  for (const glm::vec3& point : match.m_chaliceLayout4) EXPECT_EQ(point.y, 4.0f);
  ExpectVec3(match.m_chaliceLayout4[0], {400.0f, 4.0f, 0.0f});
  // The scene's object is read, not changed.
  EXPECT_EQ(topLevel.size(), 3u);
}

TEST_F(GameManagerTest, LoadLayoutOfTheWrongKindThrowsForTheSceneToReport) {
  GameManager match;
  nlohmann::json topLevel = {{"PlayerRotation0", "sideways"}};
  // A string where a vector is expected must not be skipped like a missing key. The error leaves
  // LoadLayout as an exception, so the caller has to handle it.
  EXPECT_THROW(match.LoadLayout(topLevel), nlohmann::json::type_error);
}

TEST_F(GameManagerTest, PlayersAreKeptByNameAndOverwrittenWhole) {
  GameManager match;
  PlayerInfo galleon;
  galleon.m_boatArchetype = "data/archetypes/Galleon.json";
  galleon.m_index = 1;
  match.SetPlayer("Player1", galleon);
  PlayerInfo junk;
  junk.m_boatArchetype = "data/archetypes/Junk.json";
  junk.m_chaliceCount = 3;
  match.SetPlayer("Player1", junk);
  match.SetPlayer("Player0", PlayerInfo{});

  ASSERT_NE(match.FindPlayer("Player1"), nullptr);
  EXPECT_EQ(match.FindPlayer("Player1")->m_boatArchetype, "data/archetypes/Junk.json");
  EXPECT_EQ(match.FindPlayer("Player1")->m_chaliceCount, 3);
  // The second record never set an index, so the 1 of the first is gone: SetPlayer does not merge.
  EXPECT_EQ(match.FindPlayer("Player1")->m_index, 0);
  EXPECT_EQ(match.FindPlayer("Player2"), nullptr);
  // Players come out in name order although Player0 was added last.
  EXPECT_EQ(match.m_players.begin()->first, "Player0");
  // Null must not match the records above, which were given no camera.
  EXPECT_EQ(match.FindPlayerByCamera(nullptr), nullptr);

  match.ClearPlayers();
  EXPECT_TRUE(match.m_players.empty());
}

// Counts how often camera stands in the Renderer's camera list.
long Listed(const std::shared_ptr<Camera>& camera) {
  // Compares pointers, not camera contents: 0 means removed, 1 means listed, and more would mean a
  // duplicate.
  const auto& cameras = Renderer::GetInstance().cameras;
  return std::count(cameras.begin(), cameras.end(), camera);
}

TEST_F(GameManagerCameraTest, CreateCamerasReplacesTheFiveItMadeBefore) {
  GameManager match;
  const size_t before = Renderer::GetInstance().cameras.size();
  match.CreateCameras();
  // Copying the pointers keeps the old cameras alive, so no new camera can reuse an old address
  // and confuse Listed.
  const auto first = match.m_cameras;
  match.CreateCameras();

  // Two calls make the list grow by five, not ten, and cameras listed earlier still count.
  EXPECT_EQ(Renderer::GetInstance().cameras.size(), before + GameManager::kDefaultCameraCount);
  for (int i = 0; i < GameManager::kDefaultCameraCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Listed(first[i]), 0);
    EXPECT_EQ(Listed(match.m_cameras[i]), 1);
    EXPECT_FLOAT_EQ(match.m_cameras[i]->fov, 60.0f);
    EXPECT_FLOAT_EQ(match.m_cameras[i]->farPlane, 10000000.0f);
  }
  // The new five close the list, in their order.
  const auto& cameras = Renderer::GetInstance().cameras;
  EXPECT_EQ(cameras.back(), match.m_cameras[4]);
  ExpectVec3(match.m_cameras[0]->position, {-300.122f, 27.653f, 198.838f});
  ExpectVec3(match.m_cameras[4]->position, {150.0f, 46.033f, 612.0f});
  // Camera 0 looks along +x and camera 3 back along -x.
  EXPECT_GT(match.m_cameras[0]->front.x, 0.99f);
  EXPECT_LT(match.m_cameras[3]->front.x, -0.99f);
}

TEST_F(GameManagerCameraTest, PlayersGiveUpTheirCamerasWhenTheirRecordGoes) {
  GameManager match;
  Renderer& renderer = Renderer::GetInstance();
  PlayerInfo player;
  player.m_followCamera = std::make_shared<Camera>();
  player.m_cinematicCamera = std::make_shared<Camera>();
  // SetPlayer does not list cameras itself, so the test adds them before handing over the record.
  renderer.cameras.push_back(player.m_followCamera);
  renderer.cameras.push_back(player.m_cinematicCamera);
  match.SetPlayer("Player0", player);
  // SetPlayer has already published the record; no separate call is made here.
  ASSERT_EQ(MatchPlayers::Current().players.size(), 1u);
  EXPECT_EQ(MatchPlayers::Current().players[0].followCamera, player.m_followCamera);
  EXPECT_EQ(match.FindPlayerByCamera(player.m_followCamera.get()), match.FindPlayer("Player0"));

  // Overwriting keeps the follow camera that the new record shares and drops the cinematic one it does not.
  PlayerInfo replacement = player;
  // The copy shares the follow camera with the old record. Removing the old cameras without
  // comparing would take the shared one off the list too and leave the player without a view.
  replacement.m_cinematicCamera = std::make_shared<Camera>();
  renderer.cameras.push_back(replacement.m_cinematicCamera);
  match.SetPlayer("Player0", replacement);
  EXPECT_EQ(Listed(player.m_followCamera), 1);
  EXPECT_EQ(Listed(player.m_cinematicCamera), 0);

  match.ClearPlayers();
  EXPECT_EQ(Listed(replacement.m_followCamera), 0);
  EXPECT_EQ(Listed(replacement.m_cinematicCamera), 0);
  EXPECT_TRUE(MatchPlayers::Current().players.empty());
}

using GameManagerSceneTest = ObjectModelTest;

TEST_F(GameManagerSceneTest, TheSceneFileCarriesTheLayoutOfTheGameManager) {
  GameManager& match = GameManager::GetInstance();
  const GameManager defaults;
  ScratchFolder folder;
  const std::string arena = folder.Write("Arena.json", R"({
      "Name": "Arena",
      "PlayerPosition3": {"x": 10.0, "y": 2.0, "z": -30.0},
      "PlayerRotation1": {"x": 0.0, "y": 270.0, "z": 0.0},
      "GenericChaliceHeight": 20.0,
      "Chalice3p2": {"x": -50.0, "y": 0.0, "z": 60.0},
      "Spaces": [{"Name": "level"}]})");

  ASSERT_TRUE(Scene::GetInstance().LoadFromFile(arena));
  ExpectVec3(match.m_playerPositions[3], {10.0f, 2.0f, -30.0f});
  ExpectVec3(match.m_playerRotations[1], {0.0f, 270.0f, 0.0f});
  // The file gives y = 0 for this point, yet the generic height of 20 wins. The point checked next
  // is absent from the file and is raised to 20 as well.
  ExpectVec3(match.m_chaliceLayout3[2], {-50.0f, 20.0f, 60.0f});
  ExpectVec3(match.m_chaliceLayout2[0], {400.0f, 20.0f, 0.0f});

  const std::string copy = folder.Path() + "ArenaCopy.json";
  ASSERT_TRUE(Scene::GetInstance().SaveToFile(copy));
  nlohmann::json written = nlohmann::json::parse(std::ifstream(copy));
  nlohmann::json expected = {{"Name", "Arena"}};
  match.SaveLayout(expected);
  // Goes through the layout's own keys, so other entries in the saved file, such as its spaces, do
  // not disturb the comparison. A key missing from the file reads as null and fails.
  for (const auto& item : expected.items()) {
    SCOPED_TRACE(item.key());
    EXPECT_EQ(written[item.key()], item.value());
  }

  // Leave the layout as every other test expects it.
  nlohmann::json restore;
  defaults.SaveLayout(restore);
  match.LoadLayout(restore);
}
}  // namespace

namespace {
// The match manager's music on the loopback device, with the game's two tracks.
class GameManagerMusicTest : public EmitterAudioTest {
 protected:
  // The mix over the next fifth of a second of game frames.
  std::vector<float> Listen() { return Run(0.2); }
  // How far two equally long mixes differ, as the loudness of their difference.
  static double Difference(const std::vector<float>& a, const std::vector<float>& b) {
    // Cut to the shorter mix, so neither is read past its end. Identical mixes give a loudness of
    // 0.
    std::vector<float> difference(std::min(a.size(), b.size()));
    for (size_t i = 0; i < difference.size(); ++i) difference[i] = a[i] - b[i];
    return LoopbackAudio::Rms(difference);
  }
  static bool Paused(GameManager& match, const char* track) { return match.m_music->GetSound(track)->m_isPaused; }
};

TEST_F(GameManagerMusicTest, EachSwitchRestartsTheChosenTrackFromItsBeginningAndARepeatDoesNothing) {
  GameManager match;
  ASSERT_NE(match.m_music, nullptr);
  // The emitter stands alone and belongs to no game object.
  EXPECT_EQ(match.m_music->owner, nullptr);
  for (const char* track : {GameManager::kMenuMusic, GameManager::kCombatMusic}) {
    SCOPED_TRACE(track);
    const SoundData* sound = match.m_music->GetSound(track);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->m_sound, nullptr);
    EXPECT_TRUE(sound->m_isLooping);
    EXPECT_FALSE(sound->m_isPositional);
  }
  // The menu track starts with the match manager.
  EXPECT_FALSE(Paused(match, GameManager::kMenuMusic));
  EXPECT_TRUE(Paused(match, GameManager::kCombatMusic));
  const std::vector<float> menuStart = Listen();
  // Without this check two silent mixes would count as equal and the comparisons below would prove
  // nothing.
  ASSERT_GT(LoopbackAudio::Rms(menuStart), 0.01);
  // Moves well past the start, so that a restarted track and one that plays on can be told apart.
  Run(0.5);
  // Asking for the music that is on does nothing: it plays on, not from its start.
  match.PlayMenuMusic();
  EXPECT_GT(Difference(Listen(), menuStart), 0.01);

  match.PlayCombatMusic();
  EXPECT_TRUE(Paused(match, GameManager::kMenuMusic));
  EXPECT_FALSE(Paused(match, GameManager::kCombatMusic));
  const std::vector<float> combatStart = Listen();
  ASSERT_GT(LoopbackAudio::Rms(combatStart), 0.01);
  EXPECT_GT(Difference(combatStart, menuStart), 0.01);
  Run(0.5);
  match.PlayCombatMusic();
  EXPECT_GT(Difference(Listen(), combatStart), 0.01);

  // Back to the menus: the menu track from its beginning, not where it was paused; then combat again.
  match.PlayMenuMusic();
  // The menu track had played for about 0.9 s (0.2 + 0.5 + 0.2) before its pause. Resuming there
  // would give a different mix; only a rewind matches the first recording.
  EXPECT_LT(Difference(Listen(), menuStart), 1e-4);
  Run(0.3);
  match.PlayCombatMusic();
  EXPECT_LT(Difference(Listen(), combatStart), 1e-4);
}

TEST_F(GameManagerMusicTest, AfterTheMusicIsDestroyedTheSwitchesDoNothing) {
  GameManager match;
  // Destroying leaves a null emitter, and both switches have to cope with that. The final mix must
  // be practically silent.
  match.DestroyMusic();
  EXPECT_EQ(match.m_music, nullptr);
  match.PlayCombatMusic();
  match.PlayMenuMusic();
  EXPECT_LT(LoopbackAudio::Rms(Listen()), 1e-6);
}
}  // namespace
