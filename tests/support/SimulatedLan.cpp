/*
 * Carries datagrams between in-process endpoints through one inbox per open address, so the inbox
 * map is also the register of bound addresses. A send goes through Transmit, which settles loss,
 * copies and delay and stamps every copy with a delivery time. A receive goes through TakeDue,
 * which hands out the earliest copy whose time has come.
 */
#include "support/SimulatedLan.h"

#include <algorithm>
#include <cstring>
#include <tuple>

SimulatedLan::SimulatedLan(std::uint32_t seed) : m_random(seed) {}

SimulatedLan::~SimulatedLan() = default;

std::unique_ptr<SimulatedEndpoint> SimulatedLan::Open(NetAddress address) {
  if (address.port == 0) {
    // The counter moves on with every try, so a port that is taken at this address is skipped:
    // with 40000 bound, 40001 is tried next.
    do address.port = m_nextPort++;
    while (m_inboxes.count(address));
  }
  if (m_inboxes.count(address)) return nullptr;
  // Indexing creates the empty inbox, and from here on the address can be sent to.
  m_inboxes[address];
  return std::make_unique<SimulatedEndpoint>(*this, address);
}

void SimulatedLan::SetLinkImpairment(const NetAddress& from, const NetAddress& to, const Impairment& impairment) {
  m_linkImpairments[{from, to}] = impairment;
}

void SimulatedLan::Inject(const NetAddress& from, const NetAddress& to, std::vector<std::uint8_t> bytes) {
  const auto inbox = m_inboxes.find(to);
  if (inbox == m_inboxes.end()) return;
  // Due at the current time, so it can be received without advancing the clock.
  inbox->second.push_back({m_now, m_nextOrder++, from, std::move(bytes)});
}

std::size_t SimulatedLan::InFlight() const {
  std::size_t count = 0;
  for (const auto& [address, inbox] : m_inboxes) count += inbox.size();
  return count;
}

const SimulatedLan::Impairment& SimulatedLan::ImpairmentOf(const NetAddress& from, const NetAddress& to) const {
  const auto link = m_linkImpairments.find({from, to});
  return link == m_linkImpairments.end() ? m_impairment : link->second;
}

bool SimulatedLan::Chance(double probability) {
  // Returns before drawing, so an impairment left at zero does not shift the random sequence the
  // others see.
  if (probability <= 0.0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < probability;
}

DatagramEndpoint::Status SimulatedLan::Transmit(const NetAddress& from, const NetAddress& to,
                                                const std::uint8_t* bytes, std::size_t size) {
  ++m_sent;
  const auto inbox = m_inboxes.find(to);
  if (inbox == m_inboxes.end())
    return m_resetOnUnreachable ? DatagramEndpoint::Status::ConnectionReset : DatagramEndpoint::Status::Done;
  const Impairment& impairment = ImpairmentOf(from, to);
  // A lost datagram still reports Done, so the sender cannot tell.
  if (Chance(impairment.loss)) return DatagramEndpoint::Status::Done;
  const int copies = Chance(impairment.duplication) ? 2 : 1;
  for (int copy = 0; copy < copies; ++copy) {
    std::uint64_t deliverAt = m_now + impairment.delayMicroseconds;
    // Drawn for each copy: with delay 500 and reorder delay 1000, a copy held back at time 0 is
    // due at 1500, after one sent at 200 and due at 700.
    if (Chance(impairment.reordering)) deliverAt += impairment.reorderDelayMicroseconds;
    inbox->second.push_back({deliverAt, m_nextOrder++, from, std::vector<std::uint8_t>(bytes, bytes + size)});
  }
  return DatagramEndpoint::Status::Done;
}

bool SimulatedLan::TakeDue(const NetAddress& address, Datagram& datagram) {
  const auto found = m_inboxes.find(address);
  if (found == m_inboxes.end()) return false;
  Inbox& inbox = found->second;
  auto earliest = inbox.end();
  for (auto it = inbox.begin(); it != inbox.end(); ++it) {
    if (it->deliverAt > m_now) continue;
    // The inbox is in sending order, not delivery order, hence the full scan; equal times fall
    // back to the order number, first sent first.
    if (earliest == inbox.end() || std::tie(it->deliverAt, it->order) < std::tie(earliest->deliverAt, earliest->order))
      earliest = it;
  }
  if (earliest == inbox.end()) return false;
  datagram = std::move(*earliest);
  inbox.erase(earliest);
  return true;
}

DatagramEndpoint::Received SimulatedEndpoint::Receive(std::uint8_t* buffer, std::size_t capacity) {
  Received result;
  SimulatedLan::Datagram datagram;
  if (!m_lan.TakeDue(m_address, datagram)) return result;
  result.status = Status::Done;
  // The full size is reported even when the buffer is smaller: 100 bytes into a capacity of 64
  // copies 64 and gives length 100, and the rest is gone.
  result.length = datagram.bytes.size();
  result.from = datagram.from;
  const std::size_t copied = std::min(capacity, datagram.bytes.size());
  if (copied > 0) std::memcpy(buffer, datagram.bytes.data(), copied);
  return result;
}

DatagramEndpoint::Status SimulatedEndpoint::Send(const NetAddress& destination, const std::uint8_t* bytes,
                                                 std::size_t size) {
  return m_lan.Transmit(m_address, destination, bytes, size);
}
