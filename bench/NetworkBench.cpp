// Records decoded and validated per second, and one peer update that flushes a full outgoing queue.
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "Core/Factory.h"
#include "Gameplay/GameManager.h"
#include "Network/BaseNetwork.h"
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
}  // namespace

BENCHMARK_MAIN();
