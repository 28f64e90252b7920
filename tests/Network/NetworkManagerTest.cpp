/*
 * Checks how the network manager queues records for its peer, runs the peer's update and tears a
 * session down. StartMatch installs a TestPeer whose hooks let a test act from inside the update
 * and learn of its destruction. The static calls act on that current peer, while EndSession also
 * resets state held by the match, the window and the scene manager. The manager destroys the peer,
 * so a test's reference to it is dead once the session has ended, and only the local destroyed
 * flag may be read after that.
 */
#include "Network/NetworkManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "Core/Factory.h"
#include "Core/Level.h"
#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "Network/NetTransport.h"
#include "support/LogCapture.h"
#include "support/NetworkSessionFixture.h"

namespace {
// The count serves as a label: tests read it back to tell which record stayed in a queue. The
// sequence is left as a new message has it.
NetMessage ChaliceCount(int count) {
  NetMessage message;
  message.type = static_cast<std::int32_t>(NetMessageType::CHALICE_COUNT);
  message.sender = 0;
  ChaliceCountPayload payload;
  payload.chaliceCount = count;
  WritePayload(message, payload);
  return message;
}

using NetworkManagerTest = NetworkSessionTest;

TEST(NetworkManagerStaticTest, AskingWithoutAManagerDoesNotMakeOne) {
  // Run in a fresh process, so no earlier test has made the manager.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 only if both queries answered no and the manager still does not exist
  // after all these static calls. The match is first made non-local, so that the missing peer, and
  // not a local game, is what the calls meet.
  EXPECT_EXIT(
      {
        Factory::GetInstance().RegisterTypes();  // the match manager makes its music emitter through it
        GameManager::GetInstance().m_localGame = false;
        NetworkManager::QueueMessage(ChaliceCount(2));
        const bool asked = NetworkManager::IsNetworkActive() || NetworkManager::CurrentPeer() != nullptr;
        NetworkManager::UpdateNetwork();
        NetworkManager::OnConnectionReset();
        std::exit(!asked && !NetworkManager::Exists() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(NetworkManagerTest, QueueMessageAppendsACopyOnlyInANetworkMatchWithAPeer) {
  // The single record counted at the end also shows that this one was not kept for the peer that
  // arrives later.
  NetworkManager::QueueMessage(ChaliceCount(1));  // no peer yet
  TestPeer& peer = StartMatch(0, nullptr);
  EXPECT_TRUE(NetworkManager::IsNetworkActive());
  EXPECT_EQ(peer.m_opens, 1);
  EXPECT_EQ(peer.m_playerCount, 3);

  NetMessage message = ChaliceCount(2);
  NetworkManager::QueueMessage(message);
  message.sequence = 99;  // the queue holds its own copy
  // An empty message is not queued, even with a peer in a network match.
  NetworkManager::QueueMessage(NetMessage::Empty());
  // The peer is still there; turning the match local is enough to keep the next record out.
  GameManager::GetInstance().m_localGame = true;
  NetworkManager::QueueMessage(ChaliceCount(3));

  // Four calls were made and only the one with count 2 passed, so it is both the first and the
  // sole record.
  ASSERT_EQ(peer.m_outgoingQueue.size(), 1u);
  EXPECT_EQ(ReadPayload<ChaliceCountPayload>(peer.m_outgoingQueue.front()).chaliceCount, 2);
  // -1 is the sequence the message had when it was queued; the 99 set afterwards on the caller's
  // object does not reach the queue.
  EXPECT_EQ(peer.m_outgoingQueue.front().sequence, -1);
}

TEST_F(NetworkManagerTest, AFullQueueDropsItsOldestRecordWithALogLine) {
  TestPeer& peer = StartMatch(0, nullptr);
  LogCapture log;
  // The loop includes its upper bound, so it queues one record more than fits. Counts 0 to
  // kMaxQueuedMessages go in, record 0 is dropped and record 1 is then at the front.
  for (std::size_t i = 0; i <= NetworkManager::kMaxQueuedMessages; ++i)
    NetworkManager::QueueMessage(ChaliceCount(static_cast<int>(i)));
  ASSERT_EQ(peer.m_outgoingQueue.size(), NetworkManager::kMaxQueuedMessages);
  EXPECT_EQ(ReadPayload<ChaliceCountPayload>(peer.m_outgoingQueue.front()).chaliceCount, 1);
  EXPECT_TRUE(log.Contains("outgoing queue", LogLevel::Warn));
}

// Every observable step of the teardown, from a match with two players and a typed address.
void ExpectTornDown(NetworkManager& network, const std::string& scene) {
  GameManager& match = GameManager::GetInstance();
  EXPECT_EQ(network.m_currentPeer, nullptr);
  EXPECT_FALSE(NetworkManager::IsNetworkActive());
  EXPECT_FALSE(network.m_joining);
  EXPECT_TRUE(match.m_localGame);
  EXPECT_EQ(network.m_joinCountdown, 0.0f);
  EXPECT_EQ(match.m_numPlayers, 1);
  const auto& viewports = Window::GetInstance().GetViewports();
  // Must hold before begin() is read below. A failed ASSERT leaves only this helper, so the
  // calling test goes on.
  ASSERT_EQ(viewports.size(), 1u);
  EXPECT_EQ(viewports.begin()->first, "Player0");
  EXPECT_EQ(network.m_ipText, "0.0.0.0");
  EXPECT_EQ(network.m_ipInput[0], '\0');
  EXPECT_TRUE(match.m_players.empty());
  BaseGameState* pending = GameStateManager::GetInstance().GetPending();
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->name, scene);
}

// Moves the player count, viewports, join state and address away from the values ExpectTornDown
// looks for, so its checks cannot pass on state that was already at rest. Call it after StartMatch
// and before the session ends.
void PrepareMatchState(NetworkManager& network) {
  GameManager& match = GameManager::GetInstance();
  match.m_numPlayers = 2;
  match.SetPlayer("Player0", PlayerInfo{});
  match.SetPlayer("Player1", PlayerInfo{});
  Window::GetInstance().SetupViewports(2);
  network.m_joining = true;
  network.m_joinCountdown = 3.0f;
  network.m_ipText = "192.168.1.4";
  std::strcpy(network.m_ipInput.data(), "192.168.1.4");
}

TEST_F(NetworkManagerTest, EndSessionOutsideAnUpdateTearsDownAtOnce) {
  TestPeer& peer = StartMatch(1, nullptr);
  bool destroyed = false;
  // The flag lives in the test and outlasts the peer, so it can be read after the peer is gone.
  peer.m_destroyed = &destroyed;
  NetworkManager& network = NetworkManager::GetInstance();
  PrepareMatchState(network);
  network.EndSession(NetworkManager::kNetworkMenu);
  // No update is running, so the peer is already destroyed when EndSession returns.
  EXPECT_TRUE(destroyed);
  ExpectTornDown(network, NetworkManager::kNetworkMenu);
}

TEST_F(NetworkManagerTest, EndSessionDuringThePeersUpdateWaitsUntilTheUpdateReturns) {
  TestPeer& peer = StartMatch(1, nullptr);
  bool destroyed = false;
  peer.m_destroyed = &destroyed;
  NetworkManager& network = NetworkManager::GetInstance();
  PrepareMatchState(network);
  bool aliveAfterRequest = false;
  peer.m_onUpdate = [&](TestPeer& self) {
    NetworkManager::GetInstance().EndSession(NetworkManager::kNetworkMenu);
    NetworkManager::GetInstance().EndSession(NetworkManager::kMainMenu);  // the first request wins
    // The peer goes on using itself: under ASan a teardown here would be a use after free.
    self.m_outgoingQueue.push_back(ChaliceCount(1));
    // Recorded inside the update, after both requests: the peer must still exist and still be the
    // current one.
    aliveAfterRequest = !destroyed && NetworkManager::CurrentPeer() == &self;
  };
  NetworkManager::UpdateNetwork();
  EXPECT_TRUE(aliveAfterRequest);
  EXPECT_TRUE(destroyed);
  // The pending scene is the network menu of the first request and not the main menu of the
  // second.
  ExpectTornDown(network, NetworkManager::kNetworkMenu);
}

TEST_F(NetworkManagerTest, AConnectionResetEndsOnlyAMatchInProgress) {
  struct Case {
    const char* name;
    bool inGame;
    bool expectTeardown;
  };
  const Case cases[] = {{"in a match", true, true}, {"in the lobby", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No endpoint is open at port 9, so with this set a send there reports a reset and
    // SendNetMessage returns false.
    m_lan.SetResetOnUnreachable(true);
    auto endpoint = m_lan.Open(NetAddress::Loopback(0));
    TestPeer& peer = StartMatch(0, endpoint.get(), {{NetAddress::Loopback(9), 1}});
    peer.m_inGame = c.inGame;
    peer.m_onUpdate = [&](TestPeer& self) {
      EXPECT_FALSE(SendNetMessage(*self.m_endpoint, NetAddress::Loopback(9), ChaliceCount(1)));
      // Even when the reset will end the match, the peer stays current until its own update has
      // returned.
      EXPECT_EQ(NetworkManager::CurrentPeer(), &self);
    };
    NetworkManager::UpdateNetwork();
    EXPECT_EQ(NetworkManager::CurrentPeer() == nullptr, c.expectTeardown);
    if (c.expectTeardown) ExpectTornDown(NetworkManager::GetInstance(), NetworkManager::kMainMenu);
    // Removes the peer that the lobby case leaves alive, so the session does not outlive the
    // round. It also has to go before the endpoint, which the peer only points to and which is
    // destroyed at the end of this round.
    NetworkManager::GetInstance().Shutdown();
  }
}

TEST_F(NetworkManagerTest, TheLevelUpdateRunsThePeerOnlyInANetworkGame) {
  TestPeer& peer = StartMatch(0, nullptr);
  int updates = 0;
  peer.m_onUpdate = [&](TestPeer&) { ++updates; };
  Level level("Level_OpenSeaLevel.json");
  level.Update();
  EXPECT_EQ(updates, 1);
  // The peer and its hook stay in place and only the match flag changes, so an unchanged count
  // shows that the level skips the peer's update.
  GameManager::GetInstance().m_localGame = true;
  level.Update();
  EXPECT_EQ(updates, 1);
}

TEST_F(NetworkManagerTest, ShutdownClosesAndDestroysThePeer) {
  TestPeer& peer = StartMatch(0, nullptr);
  bool destroyed = false;
  peer.m_destroyed = &destroyed;
  NetworkManager::GetInstance().Shutdown();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(NetworkManager::IsNetworkActive());
}
}  // namespace
