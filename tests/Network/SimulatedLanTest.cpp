/*
 * Checks the in-memory network that other tests run on: what arrives, when and in which order
 * under a given impairment, and what a send to an unused address reports. Each datagram carries
 * its own number as its single byte, so loss, doubling and reordering can be read from the list of
 * received bytes. Time moves only through Advance, which comes after the sends and before the
 * receives.
 */
#include "support/SimulatedLan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// Sends the bytes 0..count-1 (one byte a datagram) from a to b, then receives everything due.
std::vector<int> SendAndReceive(SimulatedLan& lan, DatagramEndpoint& a, DatagramEndpoint& b, int count,
                                std::uint64_t advance = 0) {
  for (int i = 0; i < count; ++i) {
    const std::uint8_t byte = static_cast<std::uint8_t>(i);
    a.Send(b.LocalAddress(), &byte, 1);
  }
  lan.Advance(advance);
  std::vector<int> received;
  for (;;) {
    std::uint8_t byte = 0;
    const DatagramEndpoint::Received r = b.Receive(&byte, 1);
    // The first status other than Done means nothing more is due now, which ends the run.
    if (r.status != DatagramEndpoint::Status::Done) return received;
    EXPECT_EQ(r.from, a.LocalAddress());
    received.push_back(byte);
  }
}

TEST(SimulatedLanTest, ImpairmentsActAsSetAndAreRepeatableForASeed) {
  struct Case {
    const char* name;
    SimulatedLan::Impairment impairment;
    std::uint64_t advance;
    std::size_t expectedCount;
    bool expectInOrder;
  };
  // The two delay rows fix the boundary: with a delay of 500, nothing has arrived after 499 and
  // all 20 after exactly 500. In the last row the advance of 1000 lets the held datagrams through
  // as well, so none are missing, but they come behind later ones.
  const Case cases[] = {
      {"clean", {}, 0, 20, true},
      {"all lost", {1.0, 0.0, 0.0, 0, 1000}, 0, 0, true},
      {"all duplicated", {0.0, 1.0, 0.0, 0, 1000}, 0, 40, true},
      {"delayed, not yet due", {0.0, 0.0, 0.0, 500, 1000}, 499, 0, true},
      {"delayed and due", {0.0, 0.0, 0.0, 500, 1000}, 500, 20, true},
      {"half held back", {0.0, 0.0, 0.5, 0, 1000}, 1000, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> runs[2];
    for (auto& run : runs) {
      // A new network with the same seed for each run, so both must make the same random choices.
      SimulatedLan lan(99);
      lan.SetImpairment(c.impairment);
      auto a = lan.Open(NetAddress::Loopback(0)), b = lan.Open(NetAddress::Loopback(0));
      run = SendAndReceive(lan, *a, *b, 20, c.advance);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(runs[0].size(), c.expectedCount);
    // Equal neighbours count as sorted, so 0, 0, 1, 1 from doubling is in order, and so is an
    // empty run.
    EXPECT_EQ(std::is_sorted(runs[0].begin(), runs[0].end()), c.expectInOrder);
  }
}

TEST(SimulatedLanTest, AddressesAreUniqueAndUnreachableSendsCanReportAReset) {
  SimulatedLan lan;
  auto a = lan.Open(NetAddress::Loopback(7000));
  // The first endpoint still holds port 7000, so a second one there is refused with null.
  EXPECT_EQ(lan.Open(NetAddress::Loopback(7000)), nullptr);
  const std::uint8_t byte = 1;
  // By default a send to nobody looks successful, as with UDP; the reset shows only after it is
  // switched on.
  EXPECT_EQ(a->Send(NetAddress::Loopback(7001), &byte, 1), DatagramEndpoint::Status::Done);
  lan.SetResetOnUnreachable(true);
  EXPECT_EQ(a->Send(NetAddress::Loopback(7001), &byte, 1), DatagramEndpoint::Status::ConnectionReset);
  EXPECT_FALSE(a->CanArriveWhileWaiting());
}
}  // namespace
