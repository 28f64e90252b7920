/*
 * Plays records against a peer over a simulated network and checks what the match looks like
 * afterwards. The first test sends a ship state and a shot by the normal sending path, in a match
 * and again in its rematch. The other two send hostile and random records, taking a HostView
 * before and after each one and letting ExpectIntact compare the two. The game singletons, the
 * peer's sequence tables and the spawned ship carry over from record to record, so EnterMatch and
 * the resetting of the sequence entries must come before the first delivery.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Composition/Transform.h"
#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "Network/NetTransport.h"
#include "support/NetworkMatchFixture.h"
#include "support/VectorExpect.h"

namespace {
using NetProtocolHandlingScenarioTest = NetworkMatchTest;
using Type = NetMessageType;

// What the host's record loop does with every record it takes in a match: a sender without a ship gets
// one first, then the record is handled.
int DeliverAll(SimulatedEndpoint& endpoint, BaseNetwork& peer) {
  // Counts the records handed to the handler, whether or not the handler then applies them.
  int delivered = 0;
  for (;;) {
    NetAddress from;
    const NetMessage message = ReceiveNetMessage(endpoint, from, 0);
    // An empty message ends the loop. A result of 0 therefore means that nothing reached the
    // handler, which the check on datagrams of a wrong size relies on.
    if (message.IsEmpty()) return delivered;
    const std::string& name = peer.PlayerName(message.sender);
    // The spawn has to come before the handling, or the first ship state would find no ship to
    // move. The match and rematch test depends on this, since it spawns no remote ship itself. A
    // sender without a name is passed on with no spawn.
    if (!name.empty() && !GameManager::GetInstance().FindPlayer(name)) NetworkManager::SpawnRemotePlayer(message.sender);
    NetProtocol::HandleMessage(message, peer);
    ++delivered;
  }
}

TEST_F(NetProtocolHandlingScenarioTest, TheFirstShotAndShipStateOfAMatchAndOfItsRematchAreApplied) {
  auto hostEnd = m_lan.Open(NetAddress::Loopback(8001));
  auto clientEnd = m_lan.Open(NetAddress::Loopback(0));
  // Both endpoints are dereferenced below, so the test must stop here if either failed to open.
  ASSERT_TRUE(hostEnd && clientEnd);
  // The client's machine, seen from its side: joined as player 1, its own numbers started at the join.
  TestPeer client(1, clientEnd.get(), {{hostEnd->LocalAddress(), 0}});
  client.m_eventSequence[1] = client.m_scoreSequence[1] = client.m_stateSequence[1] = 0;

  // The client is created outside the loop and so keeps its counters into the second round, while
  // the host is fetched from EnterMatch in both.
  for (const char* round : {"first match", "rematch"}) {
    SCOPED_TRACE(round);
    TestPeer& host = EnterMatch(0);
    if (std::string(round) == "rematch") {
      // Both reset as a rematch does; the client's own numbers go on from where they were.
      host.Reset();
      client.Reset();
      // The counter was set to 0 before the loop, so a positive value proves that the first round
      // advanced it and that Reset kept it. Without that the second round would merely repeat the
      // first.
      EXPECT_GT(client.m_scoreSequence[1], 0);
    }
    // The start handshake: the host's entries of the client as the echo leaves them.
    host.m_eventSequence[1] = host.m_scoreSequence[1] = 0;
    // An entry is the lowest sequence still taken as new. At 0 it admits the client's first
    // numbers in the first match and its higher ones in the rematch.
    host.m_stateSequence[1] = 0;
    host.m_inGame = true;
    // Type 2 is the galleon, whose broadside makes 11 balls. It must be set before DeliverAll,
    // which spawns the ship.
    NetworkManager::GetInstance().m_shipTypes[1] = 2;

    const glm::vec3 where(120.0f, 0.0f, -40.0f);
    BoatStatePayload state;
    state.position = where;
    state.forward = glm::vec3(1.0f, 0.0f, 0.0f);
    state.gear = 2;
    ASSERT_TRUE(SendNetMessage(*clientEnd, hostEnd->LocalAddress(),
                               NetProtocol::BuildMessage(Type::BOAT_STATE, &client, state)));
    // The shot goes through the outgoing queue, whose flush sends it twice, while the ship state
    // above was sent once directly: 1 + 2 = 3 records for the host.
    client.m_outgoingQueue.push_back(NetProtocol::BuildFireMessage(60.0f, glm::vec3(0.0f, 20.0f, 30.0f), where,
                                                                   FireKind::BROADSIDE, &client));
    client.FlushOutgoingQueue(*clientEnd, client.m_destinations);

    EXPECT_EQ(DeliverAll(*hostEnd, host), 3) << "the ship state and both copies of the shot";
    const PlayerInfo* remote = GameManager::GetInstance().FindPlayer("Player1");
    ASSERT_TRUE(remote && remote->m_boat);
    ExpectNear(remote->m_boat->GetComponent<Transform>()->position, where);
    // One broadside. Had the second copy of the shot been applied too, there would be 22.
    EXPECT_EQ(CountNamed("CannonBallPlayer1"), 11);
  }
}

// The host's view that hostile input must never break.
struct HostView {
  int ownIndex;
  int players;
  std::array<int, 4> shipTypes;
  int level;
  // Filled by Look in the order menu, event, state, score, so "table 2" in a failure message means
  // the ship state numbers.
  std::array<BaseNetwork::SequenceEntries, 4> tables;
};

// The values are taken into a new HostView, so what a later record does to the peer does not alter
// the earlier picture.
HostView Look(BaseNetwork& peer) {
  const NetworkManager& network = NetworkManager::GetInstance();
  return {peer.m_ownIndex,
          GameManager::GetInstance().m_numPlayers,
          network.m_shipTypes,
          network.m_chosenLevelIndex,
          {peer.m_menuSequence, peer.m_eventSequence, peer.m_stateSequence, peer.m_scoreSequence}};
}

// Some things must be unchanged and others merely valid, because the records include acceptable
// ones that may move a ship or choose a level. The ship is passed by reference and must still
// exist after the record.
void ExpectIntact(const HostView& before, const HostView& after, GameObject& remoteShip) {
  EXPECT_EQ(after.ownIndex, before.ownIndex);
  EXPECT_EQ(after.players, before.players);
  for (int type : after.shipTypes) {
    EXPECT_GE(type, 0);
    EXPECT_LE(type, 4);
  }
  // -1 is allowed beside the levels 0 to 5.
  EXPECT_GE(after.level, -1);
  EXPECT_LE(after.level, 5);
  // Entries may rise but not fall: a lower entry would let copies of old records count as new
  // again.
  for (size_t table = 0; table < after.tables.size(); ++table)
    for (size_t player = 0; player < 4; ++player)
      EXPECT_GE(after.tables[table][player], before.tables[table][player]) << "table " << table << " player " << player;
  const glm::vec3 position = remoteShip.GetComponent<Transform>()->position;
  EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
  // A pending scene would mean that a record had pulled the machine out of its match or its menu.
  EXPECT_EQ(NetworkMatchTest::PendingScene(), "");
}

template <typename Payload>
NetMessage Hostile(Type type, int sender, int sequence, const std::function<void(Payload&)>& change) {
  // The braces value-initialise the payload, so fields that a case does not mention have defined
  // contents. Sender and sequence are passed on as given, which allows headers a real peer would
  // not send.
  Payload payload{};
  change(payload);
  return NetworkMatchTest::Record(type, sender, sequence, payload);
}

TEST_F(NetProtocolHandlingScenarioTest, HostileRecordsThroughTheReceivePathAndStraightIntoTheHandlerBreakNothing) {
  auto hostEnd = m_lan.Open(NetAddress::Loopback(8001));
  ASSERT_TRUE(hostEnd);
  const NetAddress clientAddress = NetAddress::Loopback(40123);

  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  std::vector<std::pair<std::string, NetMessage>> records;
  const auto add = [&records](std::string name, NetMessage message) { records.emplace_back(std::move(name), message); };
  for (std::int32_t type : {0, 20, -1, INT_MAX}) {
    NetMessage message = Record(Type::BOAT_STATE, 1, 1);
    message.type = type;
    add("type " + std::to_string(type), message);
  }
  // Sender 0 is a well-formed index, but it is the host's own in the first round, so it tests a
  // different rule from the four values out of range.
  for (int sender : {-1, 4, 100, INT_MIN, 0}) {
    add("ship state from sender " + std::to_string(sender),
        Hostile<BoatStatePayload>(Type::BOAT_STATE, sender, 1, [](BoatStatePayload& p) { p.gear = 1; }));
    add("shot from sender " + std::to_string(sender),
        Hostile<FirePayload>(Type::FIRE, sender, 1, [](FirePayload& p) { p.kind = 1; }));
  }
  // A handler that stored INT_MAX plus one would overflow, and a wrapped, negative entry would
  // fail the check that entries do not fall.
  for (int sequence : {INT_MIN, -1, INT_MAX})
    add("sequence " + std::to_string(sequence),
        Hostile<RamDamagePayload>(Type::RAM_DAMAGE, 1, sequence, [](RamDamagePayload& p) { p.targetIndex = 2; }));
  // Both peers already have an index when these arrive, so whatever the reply assigns, their own
  // index must stay the same.
  for (int assigned : {0, 4, -1, INT_MAX})
    add("join assigning " + std::to_string(assigned),
        Hostile<JoinPayload>(Type::JOIN, -1, 0, [assigned](JoinPayload& p) { p.assignedIndex = assigned; }));
  for (int cursor : {-1, 6, INT_MAX})
    add("level cursor " + std::to_string(cursor),
        Hostile<LevelCursorPayload>(Type::LEVEL_CURSOR, 1, 5, [cursor](LevelCursorPayload& p) { p.levelCursor = cursor; }));
  // One value goes into several fields at once, so a record can be right in one and wrong in
  // another: 5 is within the levels ExpectIntact allows but above its highest ship type, 4.
  for (int value : {-1, 0, 5, 6, 99, 1000}) {
    add("start with odd values " + std::to_string(value), Hostile<StartPayload>(Type::START, -1, 0, [value](StartPayload& p) {
          p.inGame = true;
          p.levelIndex = value;
          p.playerCount = value;
          p.shipCode = value;
        }));
    add("lobby with player count " + std::to_string(value), Hostile<LobbyPayload>(Type::LOBBY, 1, 5, [value](LobbyPayload& p) {
          p.goToShipChoice = true;
          p.playerCount = value;
          p.shipChoice = value;
        }));
  }
  // Player count -1 is acceptable in a client's lobby record, which leaves INT_MIN as the odd
  // value here.
  add("lobby with ship choice INT_MIN", Hostile<LobbyPayload>(Type::LOBBY, 1, 6, [](LobbyPayload& p) {
        p.goToShipChoice = true;
        p.playerCount = -1;
        p.shipChoice = INT_MIN;
      }));
  // Player 1 is not the host, so its claim that the host has left must neither end the session nor
  // request a scene.
  add("lobby: host left, from a client",
      Hostile<LobbyPayload>(Type::LOBBY, 1, 7, [](LobbyPayload& p) { p.hostLeft = true; }));
  for (int gear : {-1, 4, 1000})
    add("gear " + std::to_string(gear),
        Hostile<BoatStatePayload>(Type::BOAT_STATE, 1, 2, [gear](BoatStatePayload& p) { p.gear = gear; }));
  for (int index : {4, -5})
    add("threshold of player " + std::to_string(index),
        Hostile<ChaliceThresholdPayload>(Type::CHALICE_THRESHOLD, 1, 0,
                                         [index](ChaliceThresholdPayload& p) { p.playerIndex = index; }));
  for (int kind : {5, -1})
    add("fire kind " + std::to_string(kind), Hostile<FirePayload>(Type::FIRE, 1, 3, [kind](FirePayload& p) { p.kind = kind; }));
  for (int guardian : {100, -48})
    add("guardian " + std::to_string(guardian), Hostile<FirePayload>(Type::FIRE, 1, 4, [guardian](FirePayload& p) {
          p.kind = 2;
          p.guardianIndex = guardian;
        }));
  for (float value : {nan, inf, -inf, 1e38f, -1e38f}) {
    const std::string text = std::to_string(value);
    add("ship position " + text, Hostile<BoatStatePayload>(Type::BOAT_STATE, 1, 3, [value](BoatStatePayload& p) {
          p.position = glm::vec3(value, 0.0f, 0.0f);
        }));
    add("shot velocity " + text, Hostile<FirePayload>(Type::FIRE, 1, 5, [value](FirePayload& p) {
          p.kind = 1;
          p.velocity = glm::vec3(0.0f, value, 0.0f);
        }));
    add("shot damage " + text, Hostile<FirePayload>(Type::FIRE, 1, 6, [value](FirePayload& p) {
          p.kind = 3;
          p.damage = value;
        }));
    add("health " + text, Hostile<HealthPayload>(Type::HEALTH, 1, 7, [value](HealthPayload& p) { p.maxHealth = value; }));
    add("warning time " + text, Hostile<MortarAimPayload>(Type::MORTAR_AIM, 1, 8, [value](MortarAimPayload& p) {
          p.warningTime = value;
        }));
  }
  // Writes the flag's raw byte, since assigning a bool could not produce 255.
  NetMessage flags = Hostile<FireworkPayload>(Type::FIREWORK, 1, 9, [](FireworkPayload& p) { p.fire.byte = 255; });
  add("flag byte 255", flags);
  NetMessage padded = Hostile<TriremeEventPayload>(Type::TRIREME_EVENT, 1, 10, [](TriremeEventPayload&) {});
  padded.padding[1] = 7;
  padded.payload[150] = 9;
  add("padding and unused bytes set", padded);

  // The host in its match, and a client (player 2) still in its menus, both hearing them from player 1.
  for (const bool inMatch : {true, false}) {
    SCOPED_TRACE(inMatch ? "the host in its match" : "a client in its menus");
    TestPeer& peer = EnterMatch(inMatch ? 0 : 2);
    // The phase is decided by this flag: the second peer is set up by EnterMatch as well and then
    // marked as not in a match.
    peer.m_inGame = inMatch;
    // Set after EnterMatch, and part of every HostView: no start or lobby record in the list may
    // change it.
    GameManager::GetInstance().m_numPlayers = 3;
    peer.m_eventSequence[1] = peer.m_scoreSequence[1] = peer.m_stateSequence[1] = 0;
    GameObject* remote = SpawnRemote(1, 2);
    ASSERT_NE(remote, nullptr);
    for (const auto& [name, record] : records) {
      SCOPED_TRACE(name);
      // Taken anew for each record, so allowed changes add up and a failure points to the record
      // that caused it.
      const HostView before = Look(peer);
      const auto bytes = record.ToBytes();
      m_lan.Inject(clientAddress, hostEnd->LocalAddress(), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
      // The count is ignored, because the list mixes records that the receive path drops with
      // others that it passes on.
      DeliverAll(*hostEnd, peer);
      // The same record again, now past the receive path, so the handler has to withstand even
      // what would have been dropped on the way.
      NetProtocol::HandleMessage(record, peer);
      ExpectIntact(before, Look(peer), *remote);
    }
    // 215 and 217 lie on either side of 216, which is left out. 65507 is the largest UDP payload
    // over IPv4: 65535 less 20 bytes of IP header and 8 of UDP header.
    for (std::size_t size : {0u, 1u, 215u, 217u, 300u, 65507u}) {
      SCOPED_TRACE(size);
      m_lan.Inject(clientAddress, hostEnd->LocalAddress(), std::vector<std::uint8_t>(size, 0x05));
      EXPECT_EQ(DeliverAll(*hostEnd, peer), 0);
    }
  }
}

TEST_F(NetProtocolHandlingScenarioTest, RandomRecordsStraightIntoTheHandlerBreakNothing) {
  TestPeer& host = EnterMatch(0);
  GameManager::GetInstance().m_numPlayers = 2;
  GameObject* remote = SpawnRemote(1, 4);
  ASSERT_NE(remote, nullptr);
  // The fixed seed makes a failing round repeat on the same standard library. Another library's
  // distribution may draw different numbers from it.
  std::mt19937 random(22);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> smallInt(-2, 5);
  for (int round = 0; round < 3000; ++round) {
    std::array<std::uint8_t, kNetMessageSize> bytes{};
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    NetMessage message = NetMessage::FromBytes(bytes.data());
    // Mostly well-formed headers and small fields, so that the records reach the kinds' own rules.
    if (round % 4 != 0) {
      // Walks through the kinds in turn: round 1 gives type 2, round 2 gives type 3, and after the
      // last kind it starts at 1 again.
      message.type = 1 + round % kNetMessageTypeCount;
      message.sender = smallInt(random);
      // Rises with the round, so the records are not all dropped as old. At round 100 it falls
      // between 98 and 105, which mixes new, repeated and late numbers.
      message.sequence = smallInt(random) + round;
      message.sendTwice = false;
      // Overwrites the first 48 payload bytes with twelve small integers and leaves the rest
      // random. Where a kind reads a float there, -1 has all its bits set and is a NaN.
      for (std::size_t at = 0; at + 4 <= 48; at += 4) {
        // The wire type, not a plain int, so that the copied bytes have the layout in which the
        // payloads hold their integers.
        WireInt32 small;
        small = smallInt(random);
        std::memcpy(message.payload + at, &small, sizeof(small));
      }
    }
    const HostView before = Look(host);
    NetProtocol::HandleMessage(message, host);
    ExpectIntact(before, Look(host), *remote);
    // The state carries over between rounds, so after one failure the later ones would tell
    // little. The round number together with the seed finds the record again.
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "round " << round;
      return;
    }
  }
}
}  // namespace
