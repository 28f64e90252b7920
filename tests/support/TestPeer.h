#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "Network/BaseNetwork.h"
#include "Network/DatagramEndpoint.h"

// A minimal peer for tests of the peer base: it sends through a given endpoint to a fixed list of
// destinations, and its Update runs whatever the test installs (by default a flush of the queue).
class TestPeer : public BaseNetwork {
 public:
  TestPeer(int ownIndex, DatagramEndpoint* endpoint, std::vector<Destination> destinations = {})
      : BaseNetwork(ownIndex), m_endpoint(endpoint), m_destinations(std::move(destinations)) {}
  ~TestPeer() override {
    if (m_destroyed) *m_destroyed = true;
  }

  void Open() override { ++m_opens; }
  void Update() override {
    if (m_onUpdate) {
      m_onUpdate(*this);
    } else if (m_endpoint) {
      FlushOutgoingQueue(*m_endpoint, m_destinations);
    }
  }
  void Close() override { ++m_closes; }

  DatagramEndpoint* m_endpoint;
  std::vector<Destination> m_destinations;
  // Runs in place of the default flush when set.
  std::function<void(TestPeer&)> m_onUpdate;
  // Set to true when the peer is destroyed.
  bool* m_destroyed = nullptr;
  int m_opens = 0;
  int m_closes = 0;
};
