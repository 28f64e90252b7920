// Records decoded and validated per second, one peer update that flushes a full outgoing queue, and one host
// frame of a match in which three clients send their ship states.
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "Core/Factory.h"
#include "Gameplay/GameManager.h"
#include "Network/BaseNetwork.h"
#include "Network/Host.h"
#include "Network/NetMessageValidator.h"
#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "Network/NetworkManager.h"
#include "Network/UdpSocket.h"

namespace {
// A mix of what arrives in a match: mostly valid records of every kind, a share of broken ones.
std::vector<std::array<std::uint8_t, kNetMessageSize>> ReceivedMix() {
  std::mt19937 random(1);
  std::vector<std::array<std::uint8_t, kNetMessageSize>> mix;
  for (int i = 0; i < 1024; ++i) {
    NetMessage message;
    message.type = 1 + i % kNetMessageTypeCount;
    message.sender = i % 4;
    message.sequence = i;
    if (message.type == static_cast<int>(NetMessageType::JOIN) || message.type == static_cast<int>(NetMessageType::START))
      message.sender = -1;
    if (i % 8 == 7) {
      for (std::uint8_t& byte : message.payload) byte = static_cast<std::uint8_t>(random());
    }
    mix.push_back(message.ToBytes());
  }
  return mix;
}

void BM_DecodeAndValidate(benchmark::State& state) {
  const auto mix = ReceivedMix();
  std::size_t next = 0, valid = 0;
  for (auto _ : state) {
    const NetMessage message = NetMessage::FromBytes(mix[next].data());
    valid += NetMessageValidator::FindFault(message).empty();
    next = (next + 1) % mix.size();
  }
  benchmark::DoNotOptimize(valid);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeAndValidate);

// An endpoint that only counts what it is asked to send.
class CountingEndpoint : public DatagramEndpoint {
 public:
  Received Receive(std::uint8_t*, std::size_t) override { return {}; }
  Status Send(const NetAddress&, const std::uint8_t*, std::size_t) override {
    ++m_sent;
    return Status::Done;
  }
  NetAddress LocalAddress() const override { return {}; }
  std::size_t m_sent = 0;
};

// A host whose update is the flush to three clients.
class FlushingHost : public BaseNetwork {
 public:
  FlushingHost(DatagramEndpoint& endpoint, std::vector<Destination> clients)
      : BaseNetwork(0), m_endpoint(endpoint), m_clients(std::move(clients)) {}
  void Open() override {}
  void Update() override { FlushOutgoingQueue(m_endpoint, m_clients); }
  void Close() override {}

 private:
  DatagramEndpoint& m_endpoint;
  std::vector<Destination> m_clients;
};

// One host update with the queue full of twice-sent FIRE records, to three clients: state.range(0) 0 counts
// the sends only, 1 sends over UDP on 127.0.0.1.
void BM_PeerUpdateWithFullQueue(benchmark::State& state) {
  CountingEndpoint counting;
  UdpSocket socket;
  std::vector<std::unique_ptr<UdpSocket>> clients;
  std::vector<BaseNetwork::Destination> destinations;
  const bool overUdp = state.range(0) == 1;
  if (overUdp && !socket.Open(NetAddress::Loopback(0), false)) {
    state.SkipWithError("no UDP socket");
    return;
  }
  for (int player = 1; player <= 3; ++player) {
    auto client = std::make_unique<UdpSocket>();
    if (overUdp) client->Open(NetAddress::Loopback(0), false);
    destinations.push_back({overUdp ? client->LocalAddress() : NetAddress::Loopback(9000 + player), player});
    clients.push_back(std::move(client));
  }
  DatagramEndpoint& endpoint = overUdp ? static_cast<DatagramEndpoint&>(socket) : counting;
  // The match manager makes its music emitter through the Factory when first used.
  static const bool registered = [] {
    Factory::GetInstance().RegisterTypes();
    return true;
  }();
  static_cast<void>(registered);
  GameManager::GetInstance().m_localGame = false;
  NetworkManager& network = NetworkManager::GetInstance();
  network.StartSession(std::make_unique<FlushingHost>(endpoint, destinations));
  const NetMessage fire = NetProtocol::BuildFireMessage(10.0f, glm::vec3(1.0f), glm::vec3(2.0f), FireKind::BROADSIDE,
                                                        network.m_currentPeer.get());
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t i = 0; i < NetworkManager::kMaxQueuedMessages; ++i) NetworkManager::QueueMessage(fire);
    state.ResumeTiming();
    NetworkManager::UpdateNetwork();
  }
  state.SetItemsProcessed(state.iterations() * NetworkManager::kMaxQueuedMessages);
  network.Shutdown();
  GameManager::GetInstance().m_localGame = true;
}
BENCHMARK(BM_PeerUpdateWithFullQueue)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// An endpoint whose arrivals the benchmark lines up; what the host sends is only counted.
class ScriptedEndpoint : public DatagramEndpoint {
 public:
  Received Receive(std::uint8_t* buffer, std::size_t capacity) override {
    if (m_arrivals.empty()) return {};
    const auto& [from, bytes] = m_arrivals.front();
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(capacity, bytes.size())), buffer);
    Received received{Status::Done, bytes.size(), from};
    m_arrivals.pop_front();
    return received;
  }
  Status Send(const NetAddress&, const std::uint8_t*, std::size_t) override {
    ++m_sent;
    return Status::Done;
  }
  NetAddress LocalAddress() const override { return NetAddress::Loopback(8001); }
  bool CanArriveWhileWaiting() const override { return false; }

  void Arrive(const NetAddress& from, const NetMessage& message) {
    const auto bytes = message.ToBytes();
    m_arrivals.emplace_back(from, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  std::deque<std::pair<NetAddress, std::vector<std::uint8_t>>> m_arrivals;
  std::size_t m_sent = 0;
};

NetMessage ClientRecord(NetMessageType type, int sender, int sequence, int assignedIndex = 0) {
  NetMessage message;
  message.type = static_cast<std::int32_t>(type);
  message.sender = sender;
  message.sequence = sequence;
  if (type == NetMessageType::JOIN) {
    JoinPayload join;
    join.assignedIndex = assignedIndex;
    WritePayload(message, join);
  } else if (type == NetMessageType::START) {
    // The echo of the host's START.
    StartPayload start;
    start.inGame = true;
    start.playerCount = 4;
    WritePayload(message, start);
  }
  return message;
}

// One host frame of a running match: three clients' BOAT_STATE records received, relayed to the two other
// clients each and handled (no ship objects: the mirror's own cost is not part of it).
void BM_HostMatchFrameWithThreeClients(benchmark::State& state) {
  static const bool registered = [] {
    Factory::GetInstance().RegisterTypes();
    return true;
  }();
  static_cast<void>(registered);
  GameManager& match = GameManager::GetInstance();
  NetworkManager& network = NetworkManager::GetInstance();
  match.m_localGame = false;
  auto owned = std::make_unique<ScriptedEndpoint>();
  ScriptedEndpoint& endpoint = *owned;
  Host host(std::move(owned));
  const NetAddress clients[] = {NetAddress::Loopback(9001), NetAddress::Loopback(9002), NetAddress::Loopback(9003)};
  // Join, close the lobby, start the match: the host's own phases, driven by the arrivals.
  for (const NetAddress& client : clients) endpoint.Arrive(client, ClientRecord(NetMessageType::JOIN, -1, 0));
  host.Update();
  for (int k = 0; k < 3; ++k) endpoint.Arrive(clients[k], ClientRecord(NetMessageType::JOIN, k + 1, 0, k + 1));
  host.Update();
  network.m_hostStartRequest = true;
  match.m_inMenus = true;
  host.Update();
  match.m_inMenus = false;
  network.m_chosenLevelIndex = 0;
  host.Update();
  for (const NetAddress& client : clients) endpoint.Arrive(client, ClientRecord(NetMessageType::START, -1, 0));
  host.Update();
  if (!host.m_inGame || host.ClientCount() != 3) {
    state.SkipWithError("the host did not reach the match with three clients");
    return;
  }
  int sequence = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int k = 0; k < 3; ++k) endpoint.Arrive(clients[k], ClientRecord(NetMessageType::BOAT_STATE, k + 1, sequence));
    ++sequence;
    state.ResumeTiming();
    host.Update();
  }
  state.SetItemsProcessed(state.iterations() * 3);
  match.ClearPlayers();
  match.m_localGame = true;
  network.m_chosenLevelIndex = -1;
}
BENCHMARK(BM_HostMatchFrameWithThreeClients)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
