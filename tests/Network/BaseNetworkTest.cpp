/*
 * Runs peers over a simulated LAN and checks how queued records leave, how sequence numbers are
 * handed out and judged, and what a reset clears. Records built by Counted go through
 * NetworkManager::QueueMessage, NetworkManager::UpdateNetwork flushes the current peer's queue,
 * and Drain reads what reached each endpoint. StartMatch therefore comes before a record is
 * queued. The sequence and name tests need no LAN and call BaseNetwork or a bare TestPeer
 * directly.
 */
#include "Network/BaseNetwork.h"

#include <gtest/gtest.h>

#include <vector>

#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "Network/NetTransport.h"
#include "Network/NetworkManager.h"
#include "support/NetworkSessionFixture.h"

namespace {
// A queued record from sender whose chalice count tells the records apart.
NetMessage Counted(int sender, int count, std::int32_t sequence = 0, bool sendTwice = false) {
  NetMessage message;
  message.type = static_cast<std::int32_t>(NetMessageType::CHALICE_COUNT);
  message.sender = sender;
  message.sequence = sequence;
  message.sendTwice = sendTwice;
  ChaliceCountPayload payload;
  payload.chaliceCount = count;
  WritePayload(message, payload);
  return message;
}

struct Arrival {
  int count;
  std::int32_t sequence;
  int sender;
};

// Consumes the endpoint's records in arrival order until an empty message comes back, so a second
// call returns just what arrived since the first.
std::vector<Arrival> Drain(DatagramEndpoint& endpoint) {
  std::vector<Arrival> arrivals;
  for (;;) {
    NetAddress from;
    const NetMessage message = ReceiveNetMessage(endpoint, from, 0);
    if (message.IsEmpty()) return arrivals;
    arrivals.push_back({ReadPayload<ChaliceCountPayload>(message).chaliceCount, message.sequence, message.sender});
  }
}

class BaseNetworkTest : public NetworkSessionTest {
 protected:
  // Port 0 gives each endpoint a port of its own, which is why the tests read the addresses back
  // with LocalAddress(). StartMatch gets raw pointers; the fixture keeps the ownership.
  std::unique_ptr<SimulatedEndpoint> m_host = m_lan.Open(NetAddress::Loopback(0));
  std::unique_ptr<SimulatedEndpoint> m_client1 = m_lan.Open(NetAddress::Loopback(0));
  std::unique_ptr<SimulatedEndpoint> m_client2 = m_lan.Open(NetAddress::Loopback(0));
};

TEST_F(BaseNetworkTest, AFlushSendsNewestFirstWithAFreshNumberPerTransmission) {
  TestPeer& host = StartMatch(0, m_host.get(), {{m_client1->LocalAddress(), 1}, {m_client2->LocalAddress(), 2}});
  // Three records to two clients take six numbers, 10 to 15, and leave the counter at 16. Record 3
  // goes first, as 10 and 11; record 1 goes last, as 14 and 15.
  host.m_scoreSequence[0] = 10;
  for (int count : {1, 2, 3}) NetworkManager::QueueMessage(Counted(0, count));
  NetworkManager::UpdateNetwork();

  EXPECT_TRUE(host.m_outgoingQueue.empty());
  const std::vector<Arrival> first = Drain(*m_client1), second = Drain(*m_client2);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  // Last, middle, first; client 1 gets n and client 2 n + 1 for each record.
  const int expectedCounts[] = {3, 2, 1};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(first[i].count, expectedCounts[i]);
    EXPECT_EQ(second[i].count, expectedCounts[i]);
    EXPECT_EQ(first[i].sequence, 10 + 2 * i);
    EXPECT_EQ(second[i].sequence, 11 + 2 * i);
  }
  EXPECT_EQ(host.m_scoreSequence[0], 16);
}

TEST_F(BaseNetworkTest, ARelayedRecordSkipsItsOriginAndKeepsItsSendersNumber) {
  TestPeer& host = StartMatch(0, m_host.get(), {{m_client1->LocalAddress(), 1}, {m_client2->LocalAddress(), 2}});
  host.m_scoreSequence[0] = 50;
  // Sender 2 is not the host's own index 0, so the record counts as relayed: it keeps number 3 and
  // the host's counter stays at 50.
  NetworkManager::QueueMessage(Counted(2, 7, 3));
  NetworkManager::UpdateNetwork();

  EXPECT_TRUE(Drain(*m_client2).empty());
  const std::vector<Arrival> relayed = Drain(*m_client1);
  ASSERT_EQ(relayed.size(), 1u);
  EXPECT_EQ(relayed[0].sender, 2);
  EXPECT_EQ(relayed[0].sequence, 3);
  EXPECT_EQ(host.m_scoreSequence[0], 50);
}

TEST_F(BaseNetworkTest, AFlaggedRecordLeavesTwiceWithTheSameBytes) {
  StartMatch(1, m_client1.get(), {{m_host->LocalAddress(), 0}});
  NetworkManager::QueueMessage(Counted(1, 4, 0, true));
  NetworkManager::UpdateNetwork();
  const std::vector<Arrival> arrivals = Drain(*m_host);
  ASSERT_EQ(arrivals.size(), 2u);
  // The shared number lets a receiver drop the second copy: once n is accepted the watermark is n
  // + 1, and n is then too old. With a number of its own the copy would count as a new record.
  EXPECT_EQ(arrivals[0].sequence, arrivals[1].sequence);
}

// The watermark is the lowest number still accepted. Accepting n moves it to n + 1, so 900 against
// 5 gives 901. At INT32_MAX the addition would overflow, so the watermark stays there and
// INT32_MAX itself goes on being accepted.
TEST(BaseNetworkSequenceTest, TheReceiverDropsOlderNumbersAndNeverOverflows) {
  struct Case {
    const char* name;
    std::int32_t watermark;
    std::int32_t sequence;
    bool accepted;
    std::int32_t after;
  };
  const Case cases[] = {
      {"older", 5, 4, false, 5},
      {"equal to the watermark", 5, 5, true, 6},
      {"a jump ahead", 5, 900, true, 901},
      {"the first record of a fresh table", -1, -1, true, 0},
      {"INT_MAX saturates", 5, INT32_MAX, true, INT32_MAX},
      {"INT_MAX again", INT32_MAX, INT32_MAX, true, INT32_MAX},
      {"below a saturated watermark", INT32_MAX, 7, false, INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BaseNetwork::SequenceEntries entries{-1, c.watermark, -1, -1};
    EXPECT_EQ(BaseNetwork::AcceptSequence(entries, 1, c.sequence), c.accepted);
    EXPECT_EQ(entries[1], c.after);
  }
  BaseNetwork::SequenceEntries entries{0, 0, 0, 0};
  // The sender indexes a table of four, so -1 and 4, the nearest values outside it, must be
  // refused before the lookup.
  for (int sender : {-1, 4, INT32_MIN}) EXPECT_FALSE(BaseNetwork::AcceptSequence(entries, sender, 3));
}

TEST(BaseNetworkSequenceTest, AnOwnCounterAtIntMaxStaysThere) {
  TestPeer peer(3, nullptr);
  peer.m_eventSequence[3] = INT32_MAX;
  // The current number is returned first and the counter moves afterwards, except at INT32_MAX,
  // where one more would overflow.
  EXPECT_EQ(peer.TakeSequence(SequenceTable::Event), INT32_MAX);
  EXPECT_EQ(peer.m_eventSequence[3], INT32_MAX);
}

TEST_F(BaseNetworkTest, ResetReturnsToTheLobbyButKeepsTheIndexAndEveryWatermark) {
  TestPeer& peer = StartMatch(2, nullptr);
  peer.m_inGame = true;
  peer.m_stateInterval = 4;
  peer.m_stateCounter = 3;
  peer.m_playerCount = 4;
  peer.m_chalicesSpawned = true;
  peer.m_startAcknowledgements = 2;
  peer.m_outgoingQueue.push_back(Counted(2, 1));
  // Four different values per table, so that a cleared, shifted or partly reset table would show.
  // If a reset lowered the watermarks, late records of the finished match would be accepted again.
  for (auto* table : {&peer.m_eventSequence, &peer.m_stateSequence, &peer.m_scoreSequence, &peer.m_menuSequence})
    *table = {20, 21, 22, 23};
  NetworkManager::GetInstance().m_chosenLevelIndex = 4;
  GameManager& match = GameManager::GetInstance();
  match.m_winnerName = "Player1";
  match.SetPlayer("Player1", PlayerInfo{});

  peer.Reset();

  EXPECT_EQ(peer.m_ownIndex, 2);
  EXPECT_FALSE(peer.m_inGame);
  EXPECT_EQ(peer.m_stateInterval, 0);
  EXPECT_EQ(peer.m_stateCounter, 0);
  // The count goes from 4 back to 3, not to zero.
  EXPECT_EQ(peer.m_playerCount, 3);
  EXPECT_FALSE(peer.m_chalicesSpawned);
  EXPECT_EQ(peer.m_startAcknowledgements, 0);
  EXPECT_TRUE(peer.m_outgoingQueue.empty());
  for (auto* table : {&peer.m_eventSequence, &peer.m_stateSequence, &peer.m_scoreSequence, &peer.m_menuSequence})
    EXPECT_EQ(*table, (BaseNetwork::SequenceEntries{20, 21, 22, 23}));
  EXPECT_EQ(NetworkManager::GetInstance().m_chosenLevelIndex, -1);
  EXPECT_EQ(match.m_winnerName, "");
  EXPECT_TRUE(match.m_players.empty());
}

TEST(BaseNetworkNamesTest, PlayerNamesAreTheGameManagersKeys) {
  TestPeer peer(0, nullptr);
  // 0 and 3 are the ends of the valid index range; 4 and -1 lie just outside it and get no
  // player's name.
  EXPECT_EQ(peer.PlayerName(0), "Player0");
  EXPECT_EQ(peer.PlayerName(3), "Player3");
  EXPECT_EQ(peer.PlayerName(4), "");
  EXPECT_EQ(peer.PlayerName(-1), "");
}
}  // namespace
