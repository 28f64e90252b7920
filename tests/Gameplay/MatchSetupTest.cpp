/*
 * Checks what entering a match level creates: ships at their spawn points, arrows, cameras and the
 * chalices of the arena. Local matches are set up for one to four players, and network matches for
 * the ship that belongs to this machine. The results are read back from the places that have to
 * agree with each other: the level's space, the player records in GameManager, the ships' stats
 * and the lists of cameras and views.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gameplay/FollowAnObject.h"
#include "Graphics/SphericalCamera.h"
#include "Network/NetworkManager.h"
#include "support/MatchFixture.h"
#include "support/TestPeer.h"
#include "support/VectorExpect.h"

namespace {
class MatchSetupTest : public MatchTest {
 protected:
  // Some tests open a network session, which must not live on into the next test.
  void TearDown() override {
    NetworkManager::GetInstance().Shutdown();
    MatchTest::TearDown();
  }
};

TEST_F(MatchSetupTest, EnteringAMatchLevelMakesShipsArrowsCamerasAndArenaChalicesForOneToFourPlayers) {
  struct Case {
    const char* name;
    int players;
    int total;
    int winning;
    int arenaChalices;
    float chaliceZ;
  };
  // A lone player gets two arena chalices so that the winning three can be held.
  const Case cases[] = {
      {"one player", 1, 3, 3, 2, 20.0f},
      {"two players", 2, 5, 4, 3, 20.0f},
      {"three players", 3, 7, 5, 4, 30.0f},
      {"four players", 4, 9, 6, 5, 40.0f},
  };
  // With n players there are n + 1 chalices in the arena and one on each ship, 2n + 1 in all, and
  // n + 2 of them win. For three players that is 4 + 3 = 7, with 5 to win.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartLocalMatch(c.players);
    GameManager& match = GameManager::GetInstance();
    EXPECT_EQ(match.m_totalChalices, c.total);
    EXPECT_EQ(Chalice::WinningCount(), c.winning);

    for (int k = 1; k <= c.arenaChalices; ++k) {
      SCOPED_TRACE(k);
      GameObject* chalice = Find("Chalice" + std::to_string(k));
      ASSERT_NE(chalice, nullptr);
      // The ids of the arena chalices start at 5, so Chalice1 has id 5 and Chalice3 has id 7.
      EXPECT_EQ(chalice->GetComponent<Chalice>()->m_id, 4 + k);
      EXPECT_EQ(LevelSpace().FindObjectByChaliceId(4 + k), chalice);
      // Entering the level runs its first frame, which bobs the chalice by up to 0.1.
      ExpectNear(chalice->GetComponent<Transform>()->position, {10.0f * (k - 1), kChaliceHeight, c.chaliceZ}, 0.11f);
      // The body's own target has to match as well, or the physics would work from another place
      // than the one shown.
      ExpectNear(chalice->GetComponent<RigidBody>()->m_targetPosition, {10.0f * (k - 1), kChaliceHeight, c.chaliceZ},
                 0.11f);
    }
    // The next number must be free, which shows that no chalice too many was made.
    EXPECT_EQ(Find("Chalice" + std::to_string(c.arenaChalices + 1)), nullptr);

    std::vector<std::string> followed;
    for (GameObject* object : LevelSpace().objects)
      if (const FollowAnObject* follow = object->GetComponent<FollowAnObject>()) followed.push_back(follow->m_targetName);
    ASSERT_EQ(static_cast<int>(followed.size()), c.players);
    for (int i = 0; i < c.players; ++i) {
      const std::string name = "Player" + std::to_string(i);
      SCOPED_TRACE(name);
      // The arrows stand in the space in the order of the players, one for each ship.
      EXPECT_EQ(followed[static_cast<size_t>(i)], name);
      GameObject* ship = Find(name);
      ASSERT_NE(ship, nullptr);
      PlayerInfo& record = RecordOf(name);
      EXPECT_EQ(record.m_boat, ship);
      ExpectNear(TransformOf(name).position, SpawnPosition(i));
      // The steering's swell rolls the ship a little about z from the first frame on.
      ExpectNear(TransformOf(name).rotation, SpawnRotation(i), 0.1f);
      // The stats keep the untouched spawn values, so these are compared with the normal tolerance
      // and not the wider one above.
      ExpectNear(StatsOf(name).m_spawnPosition, SpawnPosition(i));
      ExpectNear(StatsOf(name).m_spawnRotation, SpawnRotation(i));
      auto* follow = dynamic_cast<SphericalCamera*>(record.m_followCamera.get());
      ASSERT_NE(follow, nullptr);
      EXPECT_FLOAT_EQ(follow->distance, 60.0f);
      ASSERT_NE(record.m_cinematicCamera, nullptr);
      const auto& cameras = Renderer::GetInstance().cameras;
      // Both cameras have to be in the renderer's list as well as in the record, since a record
      // alone does not put them among those it knows.
      EXPECT_NE(std::find(cameras.begin(), cameras.end(), record.m_followCamera), cameras.end());
      EXPECT_NE(std::find(cameras.begin(), cameras.end(), record.m_cinematicCamera), cameras.end());
    }
  }
}

TEST_F(MatchSetupTest, ArrowsFollowTheirShips) {
  StartLocalMatch(2);
  Frame();
  for (GameObject* object : LevelSpace().objects) {
    const FollowAnObject* follow = object->GetComponent<FollowAnObject>();
    if (!follow) continue;
    SCOPED_TRACE(follow->m_targetName);
    const glm::vec3 ship = TransformOf(follow->m_targetName).position;
    const glm::vec3 arrow = object->GetComponent<Transform>()->position;
    // The arrow copies x and z exactly; its height is its own and is left out of the comparison.
    EXPECT_FLOAT_EQ(arrow.x, ship.x);
    EXPECT_FLOAT_EQ(arrow.z, ship.z);
  }
}

TEST_F(MatchSetupTest, ASceneWithoutASpaceGetsNoShipsAndNoChalices) {
  StartLocalMatch(2);
  Scene::GetInstance().DestroySpaces();
  GameManager& match = GameManager::GetInstance();
  // The local match has already set this to 5. From 0, a setup that counts chalices without a
  // space to put them in would show.
  match.m_totalChalices = 0;
  match.SetupLocalMatch();
  EXPECT_EQ(match.m_totalChalices, 0);
  EXPECT_TRUE(Scene::GetInstance().spaces.empty());
}

TEST_F(MatchSetupTest, ANetworkPlayerGetsCamerasOnlyOnItsOwnMachine) {
  StartLocalMatch(1);
  GameManager& match = GameManager::GetInstance();
  match.m_localGame = false;
  for (const char* name : {"Player1", "Player2"}) {
    PlayerInfo record;
    record.m_boatArchetype = kShipArchetype;
    match.SetPlayer(name, record);
  }
  // The second argument is the number of the player on this machine. Player1 matches it and gets a
  // camera; Player2 gets a ship at its own spawn point but no camera.
  match.SetupNetworkPlayer("Player1", 1);
  match.SetupNetworkPlayer("Player2", 1);
  ExpectNear(TransformOf("Player1").position, SpawnPosition(1));
  ExpectNear(TransformOf("Player2").position, SpawnPosition(2));
  EXPECT_NE(RecordOf("Player1").m_followCamera, nullptr);
  EXPECT_EQ(RecordOf("Player2").m_followCamera, nullptr);
  match.SetupLocalMatch();
  // The lone local match above already made Chalice1 and Chalice2, so Chalice3 is the first name
  // that a second set would add.
  EXPECT_EQ(Find("Chalice3"), nullptr) << "no arena chalices are made in a network game";
}
TEST_F(MatchSetupTest, ANetworkMatchLevelMakesThisMachinesShipOfItsChosenTypeInOneView) {
  NetworkManager& network = NetworkManager::GetInstance();
  network.StartSession(std::make_unique<TestPeer>(2, nullptr));
  // The type is stored under the player's number and has to be there before the level is entered,
  // because the ship is made then.
  network.m_shipTypes[2] = 2;  // the galleon
  EnterNetworkMatch();
  GameManager& match = GameManager::GetInstance();
  ASSERT_EQ(match.m_players.size(), 1u);
  PlayerInfo& record = RecordOf("Player2");
  EXPECT_EQ(record.m_boatArchetype, "data/archetypes/Galleon.json");
  // The index counts the players on this machine, so it is 0 although the name carries the network
  // number 2.
  EXPECT_EQ(record.m_index, 0);
  ASSERT_NE(record.m_boat, nullptr);
  EXPECT_EQ(record.m_boat, Find("Player2"));
  ExpectNear(TransformOf("Player2").position, SpawnPosition(2));
  EXPECT_NE(record.m_followCamera, nullptr);
  EXPECT_EQ(StatsOf("Player2").m_chalices, 1);
  EXPECT_EQ(Find("Chalice1"), nullptr) << "the network makes the arena chalices";
  std::vector<std::string> views;
  for (const auto& [viewName, viewport] : Window::GetInstance().GetViewports()) views.push_back(viewName);
  // The view goes by the player's name, not by the index, and there is no split screen for the
  // players on other machines.
  EXPECT_EQ(views, std::vector<std::string>{"Player2"});
}
}  // namespace
