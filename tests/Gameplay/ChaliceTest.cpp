/*
 * Runs whole matches through the fixture and checks how chalices are taken, dropped and shown.
 * Most tests start a local match of two ships, force a contact with Touch, then read the result
 * from the ship's stats, the player's record, or the height of the chalice. With two ships the
 * winning number is 4: a ship starts with one chalice and three more lie in the arena. The network
 * test swaps in a test peer after the match has started, and reads what would be sent from that
 * peer's queue.
 */
#include "Gameplay/Chalice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Gameplay/ArrowInterpolator.h"
#include "Gameplay/ChalliceBillboard.h"
#include "Gameplay/FollowAnObject.h"
#include "Graphics/Billboard.h"
#include "Model/Model.h"
#include "Network/NetPayloads.h"
#include "Network/NetworkManager.h"
#include "support/HeadlessImGui.h"
#include "support/MatchFixture.h"
#include "support/TestPeer.h"
#include "support/VectorExpect.h"

namespace {
class ChaliceTest : public MatchTest {
 protected:
  // The session lives in a singleton, so it is shut down here, before the match itself is torn
  // down, and cannot reach into the next test.
  void TearDown() override {
    NetworkManager::GetInstance().Shutdown();
    MatchTest::TearDown();
  }
  // A network game in which this machine is player ownIndex, its queue kept by a test peer.
  BaseNetwork& JoinNetworkGame(int ownIndex) {
    // Call this after StartLocalMatch, which sets up the ships. The flag and the session must
    // change together for the game to act as a networked one.
    GameManager::GetInstance().m_localGame = false;
    NetworkManager::GetInstance().StartSession(std::make_unique<TestPeer>(ownIndex, nullptr));
    return *NetworkManager::CurrentPeer();
  }
  // Lists the kinds in queue order, so a test can check the sending order too. It needs a current
  // peer, so JoinNetworkGame has to come first.
  static std::vector<NetMessageType> QueuedKinds() {
    std::vector<NetMessageType> kinds;
    for (const NetMessage& message : NetworkManager::CurrentPeer()->m_outgoingQueue) kinds.push_back(message.Kind());
    return kinds;
  }
  // A taken chalice is not destroyed but moved far below the arena, so its height tells whether it
  // is in play.
  static bool Parked(const std::string& chalice) { return TransformOf(chalice).position.y < BoatStats::kParkedHeight; }
};

TEST(ChaliceWinningCountTest, IsHalfTheTotalRoundedUpPlusOne) {
  struct Case {
    int total;
    int winning;
  };
  // For example, 5 gives 3 after rounding up, plus one makes 4. A total of 0 still asks for 1.
  for (const Case& c : {Case{3, 3}, Case{5, 4}, Case{7, 5}, Case{9, 6}, Case{0, 1}}) {
    SCOPED_TRACE(c.total);
    EXPECT_EQ(Chalice::WinningCount(c.total), c.winning);
  }
}

TEST_F(ChaliceTest, PickupsStopAtTheWinningNumberAndTheRefusedChaliceStaysInTheArena) {
  StartLocalMatch(2);
  GameObject* ship = Find("Player0");
  for (int k = 1; k <= 3; ++k) Touch(Find("Chalice" + std::to_string(k)), ship);
  EXPECT_EQ(StatsOf("Player0").m_chalices, 4);
  EXPECT_EQ(RecordOf("Player0").m_chaliceCount, 4);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_TRUE(Parked("Chalice" + std::to_string(k)));
    // The body's target must move along with the Transform, or physics could pull the parked
    // chalice back to its old place.
    ExpectNear(Find("Chalice" + std::to_string(k))->GetComponent<RigidBody>()->m_targetPosition, {0, -10000, 0});
  }
  // A chalice dropped by the other ship is refused at four.
  StatsOf("Player1").TakeDamage(1000.0f);
  GameObject* dropped = nullptr;
  // The death of Player1 brings one of the three parked objects back into the arena, and whichever
  // is no longer parked is the dropped one.
  for (int k = 1; k <= 3; ++k)
    if (!Parked("Chalice" + std::to_string(k))) dropped = Find("Chalice" + std::to_string(k));
  ASSERT_NE(dropped, nullptr);
  Touch(dropped, ship);
  EXPECT_EQ(StatsOf("Player0").m_chalices, 4);
  EXPECT_GT(dropped->GetComponent<Transform>()->position.y, BoatStats::kParkedHeight);

  // After its first death the ship holds 3 and may take one again.
  StatsOf("Player0").TakeDamage(1000.0f);
  // A sunk ship takes nothing, so these 130 frames, about 2.2 s at 1/60, let the ship return
  // before it touches a chalice again.
  for (int frame = 0; frame < 130; ++frame) Frame();
  EXPECT_EQ(RecordOf("Player0").m_chaliceCount, 3);
  for (int k = 1; k <= 3; ++k)
    if (!Parked("Chalice" + std::to_string(k))) dropped = Find("Chalice" + std::to_string(k));
  Touch(dropped, ship);
  EXPECT_EQ(StatsOf("Player0").m_chalices, 4);
}

TEST_F(ChaliceTest, SunkShipsExplosionsAndNoShipTakeNothing) {
  StartLocalMatch(2);
  GameObject* chalice = Find("Chalice1");
  StatsOf("Player1").TakeDamage(1000.0f);
  Touch(chalice, Find("Player1"));
  Touch(chalice, nullptr);
  // The same ship is renamed for one contact, so the name alone makes it count as an explosion.
  // The old name is put back at once because the fixture finds ships by name.
  GameObject* explosion = Find("Player0");
  explosion->name = "ExplosionPlayer0";
  Touch(chalice, explosion);
  explosion->name = "Player0";
  Touch(chalice, Find("Chalice2"));
  EXPECT_FALSE(Parked("Chalice1"));
  EXPECT_FALSE(Parked("Chalice2"));
}

TEST_F(ChaliceTest, TheBobFollowsTheCosineOfThePhaseInRadians) {
  StartLocalMatch(2);
  Chalice& chalice = *Find("Chalice1")->GetComponent<Chalice>();
  const float before = TransformOf("Chalice1").position.y;
  chalice.m_phase = 6.27f;
  Frame();
  // The phase wraps at a full turn: 6.27 + 1/60 is just past 2 pi.
  EXPECT_NEAR(chalice.m_phase, 6.27f + kFrame - 6.2831855f, 1e-5f);
  // The phase ends near 0.0035, where the cosine is almost 1, so the chalice rises by about 0.1 in
  // this frame. Reading the phase as degrees would break the wrap at 2 pi.
  EXPECT_NEAR(TransformOf("Chalice1").position.y - before, 0.1f * std::cos(chalice.m_phase), 1e-5f);
}

TEST_F(ChaliceTest, InANetworkGameOnlyThisMachinesShipTakesAndTellsTheOthers) {
  StartLocalMatch(2);
  JoinNetworkGame(1);
  // A total of 5 puts the winning number at 4, so the limit does not refuse this pickup.
  GameManager::GetInstance().m_totalChalices = 5;
  Touch(Find("Chalice1"), Find("Player0"));
  EXPECT_FALSE(Parked("Chalice1")) << "another machine's ship is left to that machine";
  EXPECT_TRUE(QueuedKinds().empty());
  Touch(Find("Chalice1"), Find("Player1"));
  EXPECT_TRUE(Parked("Chalice1"));
  // The new count is queued before the notice that the chalice is gone.
  EXPECT_EQ(QueuedKinds(), (std::vector<NetMessageType>{NetMessageType::CHALICE_COUNT, NetMessageType::CHALICE_TAKEN}));
  const NetMessage& taken = NetworkManager::CurrentPeer()->m_outgoingQueue.back();
  EXPECT_EQ(taken.sender.Get(), 1);
  EXPECT_TRUE(taken.sendTwice.Get());
  // This 5 is the id of Chalice1, not the total set above; Chalice2 has id 6.
  EXPECT_EQ(ReadPayload<ChaliceTakenPayload>(taken).chaliceId.Get(), 5);
}

TEST_F(ChaliceTest, TheArrowIsRedBelowTheWinningNumberGreenAtItAndDips) {
  StartLocalMatch(2);
  GameObject* arrow = nullptr;
  // Each ship may have its own arrow, so the followed name picks out the one above Player0.
  for (GameObject* object : LevelSpace().objects)
    if (object->GetComponent<ArrowInterpolator>() && object->GetComponent<FollowAnObject>()->m_targetName == "Player0")
      arrow = object;
  ASSERT_NE(arrow, nullptr);
  const RenderEntry* entry = Renderer::GetInstance().FindEntry(arrow->GetComponent<Model>());
  ASSERT_NE(entry, nullptr);
  Frame();
  EXPECT_EQ(entry->settings.colour, glm::vec4(1, 0, 0, 1));
  // The arrow takes its colour from the player's record, so writing the count there is enough to
  // turn it green on the next frame.
  RecordOf("Player0").m_chaliceCount = 4;
  Frame();
  EXPECT_EQ(entry->settings.colour, glm::vec4(0, 1, 0, 1));
  // Two seconds down to 80 below the top, then back up.
  const ArrowInterpolator& dip = *arrow->GetComponent<ArrowInterpolator>();
  // Starts at 2 because two frames have already run for the colour checks. The cap of 200 makes a
  // dip that never turns fail the test instead of hanging it.
  int frames = 2;
  while (dip.m_direction > 0.0f && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_NEAR(frames, 121, 1);
  EXPECT_FLOAT_EQ(arrow->GetComponent<Transform>()->position.y, dip.m_baseHeight - 80.0f);
  EXPECT_FLOAT_EQ(dip.m_baseHeight, 100.0f);
}

TEST_F(ChaliceTest, TheShipsCupPulsesToDoubleSizeOnlyWhileItHoldsTheWinningNumber) {
  StartLocalMatch(2);
  // The cup is the ship's first child, so this depends on the order in which the ship builds its
  // children.
  GameObject* cup = Find("Player0")->children.front();
  Billboard& billboard = *cup->GetComponent<Billboard>();
  Frame();
  ExpectNear(billboard.Scale, {4, 4, 4});
  StatsOf("Player0").SetChaliceCount(4);
  // One second takes the scale from 4 up to 8, and the 30 frames after that catch it on the way
  // down.
  for (int frame = 0; frame < 60; ++frame) Frame();
  ExpectNear(billboard.Scale, {8, 8, 8}, 0.01f);
  for (int frame = 0; frame < 30; ++frame) Frame();
  EXPECT_LT(billboard.Scale.x, 8.0f);
  StatsOf("Player0").SetChaliceCount(3);
  // Losing the winning number resets the size within one frame, even in the middle of a pulse.
  Frame();
  ExpectNear(billboard.Scale, {4, 4, 4});
}

TEST_F(ChaliceTest, ThePanelDrawsHeadlessAndKeepsTheId) {
  StartLocalMatch(2);
  Chalice& chalice = *Find("Chalice2")->GetComponent<Chalice>();
  HeadlessImGui imgui;
  for (int frame = 0; frame < 2; ++frame) imgui.Frame([&] { chalice.Edit(); });
  EXPECT_EQ(chalice.m_id, 6);
}
}  // namespace
