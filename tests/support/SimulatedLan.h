#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "Network/DatagramEndpoint.h"

class SimulatedEndpoint;

// An in-process network of datagram endpoints for tests: deterministic for a seed, with simulated time that
// moves only when the test advances it, and impairments on every link (loss, duplication, reordering,
// delay). An injector can send from any address. The network outlives the endpoints it opens.
class SimulatedLan {
 public:
  // What happens to each datagram on a link; probabilities in [0, 1].
  struct Impairment {
    double loss = 0.0;
    double duplication = 0.0;
    // The chance that a datagram is held back by reorderDelay and so overtaken by later ones.
    double reordering = 0.0;
    std::uint64_t delayMicroseconds = 0;
    std::uint64_t reorderDelayMicroseconds = 1000;
  };

  explicit SimulatedLan(std::uint32_t seed = 1);
  ~SimulatedLan();
  SimulatedLan(const SimulatedLan&) = delete;
  SimulatedLan& operator=(const SimulatedLan&) = delete;

  // An endpoint bound to address; port 0 picks a free one from 40000 up. Null when the address is taken.
  std::unique_ptr<SimulatedEndpoint> Open(NetAddress address);
  // The impairment of every link without one of its own.
  void SetImpairment(const Impairment& impairment) { m_impairment = impairment; }
  // The impairment of the directed link from -> to.
  void SetLinkImpairment(const NetAddress& from, const NetAddress& to, const Impairment& impairment);
  // Sends to addresses nobody listens on report a connection reset (as some systems do) instead of vanishing.
  void SetResetOnUnreachable(bool on) { m_resetOnUnreachable = on; }
  // Puts a datagram from any address in to's inbox at once, without impairment (spoofing, hostile input).
  void Inject(const NetAddress& from, const NetAddress& to, std::vector<std::uint8_t> bytes);
  // Moves simulated time on; datagrams whose delivery time has come can then be received.
  void Advance(std::uint64_t microseconds) { m_now += microseconds; }
  // Datagrams sent (after loss and duplication) and not yet received.
  std::size_t InFlight() const;
  // Datagrams sent through SimulatedEndpoint::Send since the network was made (before impairment).
  std::size_t SentCount() const { return m_sent; }

 private:
  friend class SimulatedEndpoint;
  struct Datagram {
    std::uint64_t deliverAt;
    std::uint64_t order;
    NetAddress from;
    std::vector<std::uint8_t> bytes;
  };
  using Inbox = std::vector<Datagram>;

  DatagramEndpoint::Status Transmit(const NetAddress& from, const NetAddress& to, const std::uint8_t* bytes,
                                    std::size_t size);
  // The earliest deliverable datagram of address's inbox, removed from it; false when none is due.
  bool TakeDue(const NetAddress& address, Datagram& datagram);
  void Close(const NetAddress& address) { m_inboxes.erase(address); }
  const Impairment& ImpairmentOf(const NetAddress& from, const NetAddress& to) const;
  bool Chance(double probability);

  std::mt19937 m_random;
  std::map<NetAddress, Inbox> m_inboxes;
  std::map<std::pair<NetAddress, NetAddress>, Impairment> m_linkImpairments;
  Impairment m_impairment;
  bool m_resetOnUnreachable = false;
  std::uint64_t m_now = 0;
  std::uint64_t m_nextOrder = 0;
  std::uint16_t m_nextPort = 40000;
  std::size_t m_sent = 0;
};

// One endpoint of a SimulatedLan. Nothing arrives while a receiver waits (time moves only between steps),
// so a receive with nothing due returns at once.
class SimulatedEndpoint : public DatagramEndpoint {
 public:
  SimulatedEndpoint(SimulatedLan& lan, NetAddress address) : m_lan(lan), m_address(address) {}
  ~SimulatedEndpoint() override { m_lan.Close(m_address); }
  SimulatedEndpoint(const SimulatedEndpoint&) = delete;
  SimulatedEndpoint& operator=(const SimulatedEndpoint&) = delete;

  Received Receive(std::uint8_t* buffer, std::size_t capacity) override;
  Status Send(const NetAddress& destination, const std::uint8_t* bytes, std::size_t size) override;
  NetAddress LocalAddress() const override { return m_address; }
  bool CanArriveWhileWaiting() const override { return false; }

 private:
  SimulatedLan& m_lan;
  NetAddress m_address;
};
