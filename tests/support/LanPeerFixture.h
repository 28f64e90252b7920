#pragma once

// The real Host or the real Client as this process's network peer on a simulated LAN, against machines the
// test scripts record by record. The game's singletons hold one machine's state, so one real peer runs per
// test and the other machines are scripted (the join handshake, which touches no shared state, also runs
// several real peers side by side). Time is the test's: every step moves the LAN and the peers' clock by
// one frame, runs the peer's update as the level does, and checks what must hold whatever the network did.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Network/Client.h"
#include "Network/Host.h"
#include "Network/NetMessage.h"
#include "Network/NetPayloads.h"
#include "Network/NetworkManager.h"
#include "support/NetworkSessionFixture.h"

class LanPeerTest : public NetworkSessionTest {
 protected:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // A machine the test speaks for: it sends the records it is given and reads what reached it.
  struct ScriptedMachine {
    std::unique_ptr<SimulatedEndpoint> endpoint;

    NetAddress Address() const { return endpoint->LocalAddress(); }
    void Send(const NetAddress& to, const NetMessage& message) {
      const auto bytes = message.ToBytes();
      endpoint->Send(to, bytes.data(), bytes.size());
    }
    // Every record that has arrived, in arrival order (datagrams that are not one record are skipped).
    std::vector<NetMessage> Drain() {
      std::vector<NetMessage> records;
      std::uint8_t buffer[kNetMessageSize + 1];
      for (;;) {
        const DatagramEndpoint::Received received = endpoint->Receive(buffer, sizeof buffer);
        if (received.status != DatagramEndpoint::Status::Done) return records;
        if (received.length == kNetMessageSize) records.push_back(NetMessage::FromBytes(buffer));
      }
    }
    // The arrived records of that kind, the others dropped.
    std::vector<NetMessage> DrainKind(NetMessageType type) {
      std::vector<NetMessage> all = Drain();
      all.erase(std::remove_if(all.begin(), all.end(), [type](const NetMessage& m) { return m.Kind() != type; }),
                all.end());
      return all;
    }
  };

  void SetUp() override {
    NetworkSessionTest::SetUp();
    NetworkManager& network = NetworkManager::GetInstance();
    network.m_hostPort = 8001;
    network.m_hostStartRequest = false;
    network.m_goToShipChoice = false;
    network.m_shipTypes = {2, 1, 0, 2};
  }
  void TearDown() override {
    NetworkManager& network = NetworkManager::GetInstance();
    network.m_hostStartRequest = false;
    network.m_goToShipChoice = false;
    network.m_joining = false;
    network.m_ipText = "0.0.0.0";
    network.m_notice.clear();
    network.m_shipTypes = {2, 1, 0, 2};
    GameManager& match = GameManager::GetInstance();
    match.m_inMenus = false;
    match.m_matchOver = false;
    match.m_lobbyConfirmed.fill(false);
    match.m_totalChalices = 0;
    NetworkSessionTest::TearDown();
  }

  static NetAddress At(const char* ip, std::uint16_t port) { return *NetAddress::Parse(ip, port); }
  NetAddress HostAddress() const { return At("10.0.0.1", 8001); }

  ScriptedMachine Machine(const char* ip, std::uint16_t port = 0) {
    ScriptedMachine machine{m_lan.Open(At(ip, port))};
    EXPECT_TRUE(machine.endpoint) << ip << " is taken";
    return machine;
  }

  // The real host on 10.0.0.1:8001 as the current peer of a network game.
  Host& StartHost() {
    GameManager::GetInstance().m_localGame = false;
    auto host = std::make_unique<Host>(m_lan.Open(HostAddress()));
    host->m_clock = [this] { return m_now; };
    Host& result = *host;
    NetworkManager::GetInstance().StartSession(std::move(host));
    return result;
  }
  // A real client at ip joining 10.0.0.1, made and opened but not the current peer.
  std::unique_ptr<Client> MakeClient(const char* ip) {
    NetworkManager::GetInstance().m_ipText = "10.0.0.1";
    auto client = std::make_unique<Client>(m_lan.Open(At(ip, 0)));
    client->m_clock = [this] { return m_now; };
    client->Open();
    return client;
  }
  // The real client at 10.0.0.2 as the current peer of a network game.
  Client& StartClient() {
    GameManager::GetInstance().m_localGame = false;
    std::unique_ptr<Client> client = MakeClient("10.0.0.2");
    Client& result = *client;
    NetworkManager::GetInstance().StartSession(std::move(client));
    return result;
  }

  // Frames of the level's network step, the invariants checked after each.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      m_now += kFrameSeconds;
      m_lan.Advance(static_cast<std::uint64_t>(kFrameSeconds * 1e6));
      NetworkManager::UpdateNetwork();
      CheckInvariants();
    }
  }
  // Moves the LAN and the clock by one frame without running any peer.
  void Wait(int frames = 1) {
    m_now += kFrameSeconds * frames;
    m_lan.Advance(static_cast<std::uint64_t>(kFrameSeconds * 1e6 * frames));
  }

  // What must hold after every step, whatever the network did.
  void CheckInvariants() {
    const GameManager& match = GameManager::GetInstance();
    const NetworkManager& network = NetworkManager::GetInstance();
    EXPECT_GE(match.m_numPlayers, 1);
    EXPECT_LE(match.m_numPlayers, 4);
    EXPECT_FALSE(Window::GetInstance().GetViewports().empty());
    for (int type : network.m_shipTypes) EXPECT_TRUE(type >= 0 && type <= 4) << "ship type " << type;
    EXPECT_GE(network.m_chosenLevelIndex, -1);
    EXPECT_LE(network.m_chosenLevelIndex, 5);
    const BaseNetwork* peer = NetworkManager::CurrentPeer();
    if (!peer) return;
    if (const auto* host = dynamic_cast<const Host*>(peer)) {
      EXPECT_EQ(host->m_ownIndex, 0);
      std::set<NetAddress> addresses;
      for (const BaseNetwork::Destination& client : host->ClientDestinations()) {
        EXPECT_TRUE(addresses.insert(client.address).second) << "two slots share " << client.address.ToString();
        EXPECT_TRUE(client.playerIndex >= 1 && client.playerIndex <= 3);
      }
      if (m_expectedClients >= 0) {
        EXPECT_EQ(host->ClientCount(), m_expectedClients);
      }
    }
    if (const auto* client = dynamic_cast<const Client*>(peer); client && client->m_connected) {
      EXPECT_TRUE(client->m_ownIndex >= 1 && client->m_ownIndex <= 3) << client->m_ownIndex;
      if (m_ownIndexSeen < 0) m_ownIndexSeen = client->m_ownIndex;
      EXPECT_EQ(client->m_ownIndex, m_ownIndexSeen) << "the own index changed after connecting";
    }
    const std::array<const BaseNetwork::SequenceEntries*, 4> tables = {&peer->m_menuSequence, &peer->m_eventSequence,
                                                                         &peer->m_stateSequence, &peer->m_scoreSequence};
    for (size_t t = 0; t < tables.size(); ++t)
      for (int p = 0; p < kNetMaxPlayers; ++p) {
        EXPECT_GE((*tables[t])[p], m_watermarks[t][p]) << "table " << t << " player " << p << " went down";
        m_watermarks[t][p] = std::max(m_watermarks[t][p], (*tables[t])[p]);
      }
  }

  // Header-only records as a machine of the game would send them.
  static NetMessage Record(NetMessageType type, int sender, int sequence, bool twice = false) {
    NetMessage message;
    message.type = static_cast<std::int32_t>(type);
    message.sender = sender;
    message.sequence = sequence;
    message.sendTwice = twice;
    return message;
  }
  template <typename Payload>
  static NetMessage Record(NetMessageType type, int sender, int sequence, const Payload& payload, bool twice = false) {
    NetMessage message = Record(type, sender, sequence, twice);
    WritePayload(message, payload);
    return message;
  }
  static NetMessage JoinRecord(int sender, int assignedIndex, int sequence = 0) {
    JoinPayload join;
    join.assignedIndex = assignedIndex;
    return Record(NetMessageType::JOIN, sender, sequence, join);
  }

  double m_now = 100.0;
  // The host's client count every step must show; -1: not checked.
  int m_expectedClients = -1;
  int m_ownIndexSeen = -1;
  std::array<std::array<std::int32_t, kNetMaxPlayers>, 4> m_watermarks{{{-1, -1, -1, -1}, {-1, -1, -1, -1},
                                                                         {-1, -1, -1, -1}, {-1, -1, -1, -1}}};
};
