/*
 * Checks a real Host against scripted machines: admission, relaying, the start of the match,
 * timeouts and refusal of malformed datagrams. A machine is admitted by request, answer and
 * acknowledgement; CloseLobby then ends admission and StartTheMatch brings every client into the
 * running match, so the helpers are used in that order. Each Step handles what was sent before it,
 * and the tests then drain the machines to see what was relayed. Sender fields tell relayed
 * records from the host's own, which carry 0.
 */
#include "Network/Host.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "Network/NetMessageValidator.h"
#include "support/LanPeerFixture.h"

namespace {
class HostTest : public LanPeerTest {
 protected:
  // The machine asks to join and acknowledges the answer; returns the index it was given (0: none came).
  int Join(ScriptedMachine& machine) {
    // The first Step brings the answer and the second handles the acknowledgement; only after that
    // does the client hold a slot. A machine that gets no answer sends no acknowledgement.
    machine.Send(HostAddress(), JoinRecord(-1, 0));
    Step();
    const std::vector<NetMessage> replies = machine.DrainKind(NetMessageType::JOIN);
    if (replies.empty()) return 0;
    const int index = ReadPayload<JoinPayload>(replies.back()).assignedIndex;
    machine.Send(HostAddress(), JoinRecord(index, index));
    Step();
    return index;
  }
  // The lobby closed and the menus running.
  void CloseLobby() {
    // The start request is taken up in the Step, so both flags are set before it.
    NetworkManager::GetInstance().m_hostStartRequest = true;
    GameManager::GetInstance().m_inMenus = true;
    Step();
    ASSERT_TRUE(m_host->m_started);
  }
  // From the menus to the running match, every client echoing its START.
  void StartTheMatch(std::vector<ScriptedMachine*> clients, int level = 0) {
    // Call after CloseLobby. The first Step sends the STARTs and the second reads the echoes; a
    // client left out of the list would keep m_inGame false.
    GameManager::GetInstance().m_inMenus = false;
    NetworkManager::GetInstance().m_chosenLevelIndex = level;
    Step();
    for (ScriptedMachine* client : clients)
      for (const NetMessage& start : client->DrainKind(NetMessageType::START)) {
        NetMessage echo = start;
        // Clients answer START with number 0, whatever number the host's record had.
        echo.sequence = 0;
        client->Send(HostAddress(), echo);
      }
    Step();
    ASSERT_TRUE(m_host->m_inGame);
  }

  void SetUp() override {
    LanPeerTest::SetUp();
    m_host = &StartHost();
  }

  Host* m_host = nullptr;
};

// Both requests wait in the same update, so the second must not be offered the index just offered
// to the first, although no one is admitted yet. The indices are compared as a set because the
// order of handling is not part of the rule.
TEST_F(HostTest, TwoMachinesJoiningInTheSameFrameGetTheirOwnIndexAndSlot) {
  ScriptedMachine a = Machine("10.0.0.2"), b = Machine("10.0.0.3");
  a.Send(HostAddress(), JoinRecord(-1, 0));
  b.Send(HostAddress(), JoinRecord(-1, 0));
  Step();
  const auto replyA = a.DrainKind(NetMessageType::JOIN), replyB = b.DrainKind(NetMessageType::JOIN);
  ASSERT_EQ(replyA.size(), 1u);
  ASSERT_EQ(replyB.size(), 1u);
  const int indexA = ReadPayload<JoinPayload>(replyA[0]).assignedIndex;
  const int indexB = ReadPayload<JoinPayload>(replyB[0]).assignedIndex;
  EXPECT_EQ((std::set<int>{indexA, indexB}), (std::set<int>{1, 2}));
  EXPECT_EQ(m_host->ClientCount(), 0) << "no one is in before acknowledging";
  a.Send(HostAddress(), JoinRecord(indexA, indexA));
  b.Send(HostAddress(), JoinRecord(indexB, indexB));
  Step();
  // Client(index) returns null for an empty slot, so the count is asserted before the pointers are
  // used.
  ASSERT_EQ(m_host->ClientCount(), 2);
  EXPECT_EQ(m_host->Client(indexA)->address, a.Address());
  EXPECT_EQ(m_host->Client(indexB)->address, b.Address());
}

TEST_F(HostTest, RepeatedAndLateJoinRequestsKeepOneSlotAndOneIndex) {
  ScriptedMachine a = Machine("10.0.0.2");
  for (int i = 0; i < 3; ++i) a.Send(HostAddress(), JoinRecord(-1, 0));
  Step();
  const auto replies = a.DrainKind(NetMessageType::JOIN);
  // Every request is answered, since any single answer may be lost, but all three offer index 1.
  ASSERT_EQ(replies.size(), 3u);
  for (const NetMessage& reply : replies) EXPECT_EQ(ReadPayload<JoinPayload>(reply).assignedIndex.Get(), 1);
  a.Send(HostAddress(), JoinRecord(1, 1));
  Step();
  // m_expectedClients is set to the count that must hold while the machine asks again, and goes
  // back to -1 before a join that changes it.
  m_expectedClients = 1;
  // The admitted machine asks again (our answer was late): the same index, no second slot.
  a.Send(HostAddress(), JoinRecord(-1, 0));
  Step();
  const auto again = a.DrainKind(NetMessageType::JOIN);
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(ReadPayload<JoinPayload>(again.front()).assignedIndex.Get(), 1);
  ScriptedMachine b = Machine("10.0.0.3");
  m_expectedClients = -1;
  EXPECT_EQ(Join(b), 2);
  EXPECT_EQ(m_host->ClientCount(), 2);
}

// An offer reserves an index for an address without counting it as a client. The repeated request
// gets 1 again and not 2, and the count stays 0 until the acknowledgement arrives, however late.
TEST_F(HostTest, ALostAnswerOrAcknowledgementLeavesTheCountAndTheOfferedIndexUntilTheAcknowledgementArrives) {
  ScriptedMachine a = Machine("10.0.0.2");
  // Drops everything from the host to this machine; the requests in the other direction still
  // arrive.
  m_lan.SetLinkImpairment(HostAddress(), a.Address(), SimulatedLan::Impairment{1.0});
  m_expectedClients = 0;
  a.Send(HostAddress(), JoinRecord(-1, 0));
  Step(3);
  EXPECT_TRUE(a.Drain().empty());
  m_lan.SetLinkImpairment(HostAddress(), a.Address(), SimulatedLan::Impairment{});
  a.Send(HostAddress(), JoinRecord(-1, 0));
  Step();
  const auto reply = a.DrainKind(NetMessageType::JOIN);
  ASSERT_EQ(reply.size(), 1u);
  EXPECT_EQ(ReadPayload<JoinPayload>(reply[0]).assignedIndex.Get(), 1);
  // The acknowledgement is lost; the client's next keep-alive (same shape) admits it.
  Step(10);
  m_expectedClients = -1;
  a.Send(HostAddress(), JoinRecord(1, 1));
  Step();
  EXPECT_EQ(m_host->ClientCount(), 1);
}

TEST_F(HostTest, AnAcknowledgementFromAnotherAddressOrForAnotherIndexAdmitsNobody) {
  ScriptedMachine a = Machine("10.0.0.2"), stranger = Machine("10.0.0.66");
  a.Send(HostAddress(), JoinRecord(-1, 0));
  Step();
  m_expectedClients = 0;
  // Three near misses: the right index from a wrong address, the right address with an index that
  // was not offered, and a sender that disagrees with its payload. None may use up the offer,
  // because the correct acknowledgement below still has to work.
  stranger.Send(HostAddress(), JoinRecord(1, 1));
  a.Send(HostAddress(), JoinRecord(2, 2));
  a.Send(HostAddress(), JoinRecord(1, 3));
  Step(2);
  m_expectedClients = -1;
  a.Send(HostAddress(), JoinRecord(1, 1));
  Step();
  EXPECT_EQ(m_host->ClientCount(), 1);
  EXPECT_EQ(m_host->Client(1)->address, a.Address());
}

// The host and three clients fill the four places. A refused machine gets no answer at all,
// neither when the game is full nor once the lobby has closed.
TEST_F(HostTest, AFourthMachineAndAnyMachineAfterTheLobbyClosesAreNeverAnsweredNorRelayed) {
  std::vector<ScriptedMachine> clients;
  for (const char* ip : {"10.0.0.2", "10.0.0.3", "10.0.0.4"}) {
    clients.push_back(Machine(ip));
    Join(clients.back());
  }
  m_expectedClients = 3;
  ScriptedMachine fourth = Machine("10.0.0.5"), late = Machine("10.0.0.6");
  fourth.Send(HostAddress(), JoinRecord(-1, 0));
  Step(2);
  EXPECT_TRUE(fourth.Drain().empty());
  CloseLobby();
  for (ScriptedMachine& client : clients) client.Drain();
  late.Send(HostAddress(), JoinRecord(-1, 0));
  Step(3);
  EXPECT_TRUE(late.Drain().empty());
  // A relayed join request would show here with sender -1.
  for (ScriptedMachine& client : clients)
    for (const NetMessage& record : client.Drain()) EXPECT_EQ(record.sender.Get(), 0) << "only the host's own records";
}

// With equal ports, a comparison by port alone would take the three machines for one another, and
// the relay would skip the wrong client.
TEST_F(HostTest, MenuLobbyRecordsAreRelayedByFullAddressWithTheirNumbersAndOnlyFromTheirOwnPlayer) {
  // Two machines on one port: told apart by their addresses.
  ScriptedMachine a = Machine("10.0.0.2", 5000), b = Machine("10.0.0.3", 5000), stranger = Machine("10.0.0.66", 5000);
  ASSERT_EQ(Join(a), 1);
  ASSERT_EQ(Join(b), 2);
  CloseLobby();
  a.Drain();
  b.Drain();
  LobbyPayload lobby;
  lobby.shipChoice = 3;
  lobby.playerCount = -1;
  lobby.hasConfirmed = true;
  lobby.confirmed[1] = true;
  // The only acceptable record of the four. Handling number 7 moves player 1's menu watermark to
  // 8.
  a.Send(HostAddress(), Record(NetMessageType::LOBBY, 1, 7, lobby, true));
  LevelCursorPayload cursor;
  cursor.levelCursor = 2;
  a.Send(HostAddress(), Record(NetMessageType::LEVEL_CURSOR, 1, 8, cursor));
  // Player 1 speaking for player 2, and a stranger, are dropped.
  a.Send(HostAddress(), Record(NetMessageType::LOBBY, 2, 9, lobby));
  stranger.Send(HostAddress(), Record(NetMessageType::LOBBY, 1, 10, lobby));
  Step();
  const auto atB = b.Drain();
  std::vector<int> relayed;
  for (const NetMessage& record : atB)
    if (record.sender == 1) relayed.push_back(record.sequence);
  // Number 8, the cursor, is absent: only the host steers the level choice, so a client's cursor
  // is neither applied nor relayed.
  EXPECT_EQ(relayed, (std::vector<int>{7, 7})) << "one LOBBY, sent twice, with its own number";
  for (const NetMessage& record : a.Drain()) EXPECT_NE(record.sender.Get(), 1) << "nothing goes back to its sender";
  // Had the cursor been handled this would be 9, and the stranger's number 10 would have made it
  // 11. The impostor's record would have moved player 2's entry instead.
  EXPECT_EQ(m_host->m_menuSequence[1], 8) << "the LOBBY was handled; the cursor, the impostor and the stranger not";
  EXPECT_EQ(m_host->m_menuSequence[2], 0);
}

TEST_F(HostTest, StartGoesToEachClientUntilItAnswersAndTheMatchRunsOnceAllHave) {
  ScriptedMachine a = Machine("10.0.0.2"), b = Machine("10.0.0.3");
  Join(a);
  Join(b);
  CloseLobby();
  GameManager::GetInstance().m_inMenus = false;
  NetworkManager::GetInstance().m_chosenLevelIndex = 3;
  Step();
  const auto startA = a.DrainKind(NetMessageType::START);
  ASSERT_EQ(startA.size(), 1u);
  const auto fields = ReadPayload<StartPayload>(startA[0]);
  // The host and two clients make 3. The ship code is the receiver's own, so every client needs a
  // START of its own and one record cannot be sent to all.
  EXPECT_EQ(fields.playerCount.Get(), 3);
  EXPECT_EQ(fields.levelIndex.Get(), 3);
  EXPECT_EQ(fields.shipCode.Get(), BaseNetwork::ExchangeShipCode(NetworkManager::GetInstance().m_shipTypes[1]));
  EXPECT_EQ(ReadPayload<StartPayload>(b.DrainKind(NetMessageType::START).at(0)).shipCode.Get(),
            BaseNetwork::ExchangeShipCode(NetworkManager::GetInstance().m_shipTypes[2]));
  NetMessage echo = startA[0];
  echo.sequence = 0;
  // Only a answers, so the next Step must repeat START to b alone and hold the match back.
  a.Send(HostAddress(), echo);
  Step();
  EXPECT_FALSE(m_host->m_inGame) << "b has not answered";
  EXPECT_TRUE(a.DrainKind(NetMessageType::START).empty()) << "a answered: no more START for it";
  EXPECT_EQ(b.DrainKind(NetMessageType::START).size(), 1u) << "b is asked again";
  // b's echo was lost, but its ship state shows it is playing.
  BoatStatePayload state;
  // A ship state is sent only by a client that is already playing, so it stands in for the lost
  // echo. Without this rule one lost datagram could hold up the match for everyone.
  b.Send(HostAddress(), Record(NetMessageType::BOAT_STATE, 2, 0, state));
  Step();
  EXPECT_TRUE(m_host->m_inGame);
  EXPECT_EQ(GameManager::GetInstance().m_totalChalices, 7);
  // The tables start again with the match: clients number from 0, and a watermark left over from
  // the lobby would refuse their first records.
  EXPECT_EQ(m_host->m_eventSequence[1], 0);
  EXPECT_GE(m_host->m_stateSequence[2], 0) << "b's records of the match count from its first";
}

TEST_F(HostTest, AnImpairedMatchRelaysEveryRecordWithItsSendersNumberAndNeverBackToItsSender) {
  ScriptedMachine a = Machine("10.0.0.2"), b = Machine("10.0.0.3");
  Join(a);
  Join(b);
  CloseLobby();
  StartTheMatch({&a, &b});
  // The numbers run on across the seeds. Starting again at 0 would put every record of the second
  // round below the host's watermark, and nothing would be relayed.
  int stateNumber = 0, eventNumber = 0;
  for (const std::uint32_t seed : {3u, 11u, 29u}) {
    SCOPED_TRACE(seed);
    SimulatedLan::Impairment impairment;
    impairment.loss = 0.2;
    impairment.duplication = 0.3;
    impairment.reordering = 0.3;
    impairment.reorderDelayMicroseconds = 40000;
    m_lan.SetImpairment(impairment);
    // A fixed seed makes the shots the same on every run, and the trace names the seed of a
    // failing round.
    std::mt19937 random(seed);
    std::set<int> statesSent, firesSent;
    for (int frame = 0; frame < 120; ++frame) {
      BoatStatePayload state;
      state.position = glm::vec3(static_cast<float>(frame), 0.0f, 0.0f);
      statesSent.insert(stateNumber);
      a.Send(HostAddress(), Record(NetMessageType::BOAT_STATE, 1, stateNumber++, state));
      if (random() % 10 == 0) {
        FirePayload fire;
        fire.kind = static_cast<std::int32_t>(FireKind::TURRET_SHOT);
        firesSent.insert(eventNumber);
        const NetMessage shot = Record(NetMessageType::FIRE, 1, eventNumber++, fire, true);
        // Sent twice by hand, as a client does with a flagged record; the host's watermark takes
        // one copy and drops the other.
        a.Send(HostAddress(), shot);
        a.Send(HostAddress(), shot);
      }
      Step();
    }
    // With the link clean again, the extra steps deliver the records still held back. Otherwise
    // they would turn up in the next round, whose sets do not contain their numbers.
    m_lan.SetImpairment(SimulatedLan::Impairment{});
    Step(5);
    int relayedStates = 0;
    for (const NetMessage& record : b.Drain()) {
      if (record.sender != 1) continue;
      if (record.Kind() == NetMessageType::BOAT_STATE) {
        ++relayedStates;
        // A number that player 1 never sent would mean that the host put its own number on the
        // relayed record.
        EXPECT_TRUE(statesSent.count(record.sequence)) << "renumbered state " << record.sequence;
      } else if (record.Kind() == NetMessageType::FIRE) {
        EXPECT_TRUE(firesSent.count(record.sequence)) << "renumbered shot " << record.sequence;
      }
    }
    // Of 120 states about 0.8 * 0.8 * 120 = 77 survive the loss on both hops, and some of those
    // are overtaken and dropped as old. The limit of 40 leaves room for that but still fails if
    // relaying stops.
    EXPECT_GT(relayedStates, 40);
    for (const NetMessage& record : a.Drain()) EXPECT_NE(record.sender.Get(), 1);
  }
}

TEST_F(HostTest, ATakenChaliceIsRelayedAsSentAndNotQueuedAgainUnderTheHostsNumbers) {
  ScriptedMachine a = Machine("10.0.0.2"), b = Machine("10.0.0.3");
  Join(a);
  Join(b);
  CloseLobby();
  StartTheMatch({&a, &b});
  b.Drain();
  ChaliceTakenPayload taken;
  taken.chaliceId = 6;
  a.Send(HostAddress(), Record(NetMessageType::CHALICE_TAKEN, 1, 5, taken, true));
  ChaliceCountPayload count;
  count.chaliceCount = 2;
  a.Send(HostAddress(), Record(NetMessageType::CHALICE_COUNT, 1, 6, count, true));
  Step(3);
  std::vector<int> numbers;
  for (const NetMessage& record : b.Drain())
    if (record.sender == 1) numbers.push_back(record.sequence);
  // Each flagged record leaves twice under its own number, and the taken chalice before the count.
  // Both kinds share the score table, so a 5 arriving after the 6 would be refused by the
  // receiver.
  EXPECT_EQ(numbers, (std::vector<int>{5, 5, 6, 6}));
  EXPECT_TRUE(m_host->m_outgoingQueue.empty());
}

TEST_F(HostTest, TheWinnersMatchWonIsRepeatedUntilALossyLinkLetsItThrough) {
  ScriptedMachine a = Machine("10.0.0.2");
  Join(a);
  CloseLobby();
  StartTheMatch({&a});
  a.Drain();
  // Everything sent in the first 30 steps is lost, so a MATCH_WON announced just once, or only
  // during that time, would never arrive.
  m_lan.SetLinkImpairment(HostAddress(), a.Address(), SimulatedLan::Impairment{1.0});
  GameManager& match = GameManager::GetInstance();
  match.m_matchOver = true;
  match.m_winnerName = "Player0";
  Step(30);
  EXPECT_TRUE(a.Drain().empty());
  m_lan.SetLinkImpairment(HostAddress(), a.Address(), SimulatedLan::Impairment{});
  Step(30);
  const auto won = a.DrainKind(NetMessageType::MATCH_WON);
  ASSERT_FALSE(won.empty());
  // The winner is Player0, the host itself, so the record carries the host's own index.
  EXPECT_EQ(won.front().sender.Get(), 0);
}

TEST_F(HostTest, AClientThatFallsSilentLosesItsSlotAndItsIndexCanBeTakenAgainInTheLobby) {
  ScriptedMachine a = Machine("10.0.0.2"), b = Machine("10.0.0.3");
  ASSERT_EQ(Join(a), 1);
  ASSERT_EQ(Join(b), 2);
  const int frames = static_cast<int>((BaseNetwork::kLivenessTimeoutSeconds + 1.0) / kFrameSeconds);
  for (int frame = 0; frame < frames; ++frame) {
    // Only b keeps talking. Its record has the shape of an acknowledgement, which also serves as
    // keep-alive.
    if (frame % 20 == 0) b.Send(HostAddress(), JoinRecord(2, 2));
    Step();
  }
  EXPECT_EQ(m_host->ClientCount(), 1);
  EXPECT_EQ(m_host->Client(1), nullptr);
  ASSERT_NE(m_host->Client(2), nullptr);
  ScriptedMachine c = Machine("10.0.0.4");
  // Index 1 is free again and is given out before 3, which has never been used.
  EXPECT_EQ(Join(c), 1);
}

// Datagrams nobody in the game may send, from a stranger and from an admitted client, during the match.
TEST_F(HostTest, HostileDatagramsAreDroppedAndNothingOfThemReachesTheOtherClient) {
  ScriptedMachine a = Machine("10.0.0.2"), b = Machine("10.0.0.3"), stranger = Machine("10.0.0.66", 40001);
  Join(a);
  Join(b);
  CloseLobby();
  StartTheMatch({&a, &b});
  // None of the datagrams below may admit a machine or cost a client its slot.
  m_expectedClients = 2;
  b.Drain();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  BoatStatePayload badFloat;
  badFloat.position = glm::vec3(nan, 0.0f, 0.0f);
  BoatStatePayload badGear;
  badGear.gear = 1000;
  struct Case {
    const char* name;
    NetMessage record;
  };
  NetMessage badType = Record(NetMessageType::EMPTY, 1, 0);
  // Types and indices are taken at and beyond the ends of their ranges. The last entries are
  // well-formed kinds that do not fit the moment or the sender, such as a join request during the
  // match or a START from a client.
  const Case cases[] = {
      {"type 20", [] { NetMessage m = Record(NetMessageType::EMPTY, 1, 0); m.type = 20; return m; }()},
      {"type -1", [] { NetMessage m = Record(NetMessageType::EMPTY, 1, 0); m.type = -1; return m; }()},
      {"type INT_MAX", [] { NetMessage m = Record(NetMessageType::EMPTY, 1, 0); m.type = INT_MAX; return m; }()},
      {"type 0", badType},
      {"sender -1", Record(NetMessageType::BOAT_STATE, -1, 0, BoatStatePayload{})},
      {"sender 4", Record(NetMessageType::BOAT_STATE, 4, 0, BoatStatePayload{})},
      {"sender INT_MIN", Record(NetMessageType::FIRE, INT_MIN, 0, FirePayload{})},
      {"sender of another client", Record(NetMessageType::FIRE, 2, 0, FirePayload{})},
      {"sender of the host", Record(NetMessageType::CHALICE_TAKEN, 0, 0, ChaliceTakenPayload{})},
      {"sequence INT_MIN", Record(NetMessageType::BOAT_STATE, 1, INT_MIN, BoatStatePayload{})},
      {"NaN position", Record(NetMessageType::BOAT_STATE, 1, 1, badFloat)},
      {"gear 1000", Record(NetMessageType::BOAT_STATE, 1, 1, badGear)},
      {"late join request", JoinRecord(-1, 0)},
      {"join with index 4", JoinRecord(1, 4)},
      {"start from a client", Record(NetMessageType::START, -1, 0, StartPayload{})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same record comes from an unknown address and from an admitted one, so passing the
    // address check alone is not enough.
    for (ScriptedMachine* from : {&stranger, &a}) from->Send(HostAddress(), c.record);
    Step();
    for (const NetMessage& record : b.Drain())
      EXPECT_EQ(record.sender.Get(), 0) << "relayed " << record.type.Get() << " from " << record.sender.Get();
  }
  for (const std::size_t size : {0u, 1u, 215u, 217u, 300u}) {
    SCOPED_TRACE(size);
    // Injected as raw bytes, because Send takes a whole NetMessage and could not produce these
    // lengths.
    for (ScriptedMachine* from : {&stranger, &a}) m_lan.Inject(from->Address(), HostAddress(), std::vector<std::uint8_t>(size, 5));
    Step();
    // Up to two records are allowed because the host's own traffic goes on meanwhile.
    EXPECT_TRUE(b.Drain().size() <= 2u);
  }
  // A bounded random fuzz from the admitted client: whatever is relayed is a valid record of its own.
  std::mt19937 random(5);
  for (int i = 0; i < 400; ++i) {
    std::vector<std::uint8_t> bytes(kNetMessageSize);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    // The type sits in bytes 0 to 3 and the sender in 8 to 11, lowest byte first. Fully random
    // values would nearly all fail on these two fields and never reach the later checks. Types 0
    // to 20 and senders 0 to 4 still include values that must be refused.
    bytes[0] = static_cast<std::uint8_t>(random() % 21);
    bytes[1] = bytes[2] = bytes[3] = 0;
    bytes[8] = static_cast<std::uint8_t>(random() % 5);
    bytes[9] = bytes[10] = bytes[11] = 0;
    m_lan.Inject(a.Address(), HostAddress(), bytes);
    // Hands the datagrams over in batches of 20, so many of them meet in one update; the Step
    // after the loop takes the rest.
    if (i % 20 == 0) Step();
  }
  Step();
  for (const NetMessage& record : b.Drain()) {
    EXPECT_TRUE(NetMessageValidator::FindFault(record).empty());
    // Player 1 sent all the noise, so a relayed record may carry index 1 or be the host's own with
    // 0, and no one else's.
    EXPECT_TRUE(record.sender == 0 || record.sender == 1);
  }
}
}  // namespace
