#include "Network/NetTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "Network/NetDropLog.h"
#include "Network/NetMessageValidator.h"
#include "Network/NetPayloads.h"
#include "Network/UdpSocket.h"
#include "support/LogCapture.h"
#include "support/NetworkSessionFixture.h"
#include "support/SimulatedLan.h"

namespace {
NetMessage Health(float maxHealth, bool sendTwice = false) {
  NetMessage message;
  message.type = static_cast<std::int32_t>(NetMessageType::HEALTH);
  message.sequence = 3;
  message.sender = 1;
  message.sendTwice = sendTwice;
  HealthPayload payload;
  payload.maxHealth = maxHealth;
  payload.displayedHealth = maxHealth;
  WritePayload(message, payload);
  return message;
}

std::vector<std::uint8_t> BytesOf(const NetMessage& message) {
  const auto bytes = message.ToBytes();
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Two UDP sockets on 127.0.0.1 with ports the system picks.
class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_receiver.Open(NetAddress::Loopback(0), true));
    ASSERT_TRUE(m_sender.Open(NetAddress::Loopback(0), false));
  }
  void SendRaw(std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0);
    if (size >= kNetMessageSize) {
      const auto record = Health(100.0f).ToBytes();
      std::copy(record.begin(), record.end(), bytes.begin());
    }
    ASSERT_EQ(m_sender.Send(m_receiver.LocalAddress(), bytes.data(), bytes.size()), DatagramEndpoint::Status::Done);
  }
  // Generous for a loopback hop; a receive returns as soon as its record is in.
  static constexpr int kWait = 500000;

  UdpSocket m_receiver;
  UdpSocket m_sender;
};

TEST_F(LoopbackTest, OnlyADatagramOfExactlyOneRecordIsReceived) {
  struct Case {
    const char* name;
    std::vector<std::size_t> sizes;
    // Per receive call: true when it yields the record.
    std::vector<bool> yields;
  };
  const Case cases[] = {
      {"216 bytes", {216}, {true}},
      {"100 bytes are skipped and the poll goes on to the 216", {100, 216}, {true}},
      {"300 bytes end the poll; the 216 behind them comes next", {300, 216}, {false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetDropLog::ResetThinning();
    LogCapture log;
    for (std::size_t size : c.sizes) SendRaw(size);
    for (bool yields : c.yields) {
      NetAddress from;
      const NetMessage message = ReceiveNetMessage(m_receiver, from, kWait);
      EXPECT_EQ(message.IsEmpty(), !yields);
      if (yields) {
        EXPECT_EQ(message.Kind(), NetMessageType::HEALTH);
        EXPECT_EQ(ReadPayload<HealthPayload>(message).maxHealth, 100.0f);
        EXPECT_EQ(from, m_sender.LocalAddress());
      }
    }
    for (std::size_t size : c.sizes) {
      if (size != kNetMessageSize) {
        EXPECT_TRUE(log.Contains(std::to_string(size) + " bytes", LogLevel::Warn));
      }
    }
  }
}

TEST_F(LoopbackTest, TheSocketIsNonBlockingAndAsksForAddressReuseAsAnInt) {
  NetAddress from;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(ReceiveNetMessage(m_receiver, from, 1000).IsEmpty());
  // Nothing waiting: the poll spins to its time-out, never blocks in the system.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  std::uint8_t byte = 0;
  EXPECT_EQ(m_receiver.Receive(&byte, 1).status, DatagramEndpoint::Status::WouldBlock);
  // A second socket may bind the reusable port.
  UdpSocket second;
  EXPECT_TRUE(second.Open(m_receiver.LocalAddress(), true));
}

TEST_F(LoopbackTest, SendTwiceGoesOutTwiceAfterASuccessfulFirstSend) {
  EXPECT_TRUE(SendNetMessageAsFlagged(m_sender, m_receiver.LocalAddress(), Health(5.0f, true)));
  EXPECT_TRUE(SendNetMessageAsFlagged(m_sender, m_receiver.LocalAddress(), Health(6.0f, false)));
  NetAddress from;
  std::vector<float> received;
  for (int i = 0; i < 3; ++i) received.push_back(ReadPayload<HealthPayload>(ReceiveNetMessage(m_receiver, from, kWait)).maxHealth);
  EXPECT_EQ(received, (std::vector<float>{5.0f, 5.0f, 6.0f}));
  EXPECT_TRUE(ReceiveNetMessage(m_receiver, from, 1000).IsEmpty());
  UdpSocket closed;
  EXPECT_FALSE(SendNetMessageAsFlagged(closed, m_receiver.LocalAddress(), Health(5.0f, true)));
}

// An endpoint whose one datagram arrives only after the caller's time-out has run out.
class LateEndpoint : public DatagramEndpoint {
 public:
  Received Receive(std::uint8_t* buffer, std::size_t capacity) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Received result;
    if (m_delivered) return result;
    m_delivered = true;
    const auto bytes = Health(42.0f).ToBytes();
    std::copy(bytes.begin(), bytes.begin() + std::min(capacity, bytes.size()), buffer);
    result.status = Status::Done;
    result.length = bytes.size();
    result.from = NetAddress::Loopback(1234);
    return result;
  }
  Status Send(const NetAddress&, const std::uint8_t*, std::size_t) override { return Status::Done; }
  NetAddress LocalAddress() const override { return {}; }

 private:
  bool m_delivered = false;
};

TEST(NetTransportTest, ADatagramThatArrivesCompleteIsDeliveredEvenAfterTheTimeOutRanOut) {
  LateEndpoint endpoint;
  NetAddress from;
  const NetMessage message = ReceiveNetMessage(endpoint, from, 100);
  EXPECT_EQ(ReadPayload<HealthPayload>(message).maxHealth, 42.0f);
  EXPECT_EQ(from, NetAddress::Loopback(1234));
}

TEST(NetTransportTest, StrangersAndBrokenRecordsAreDroppedAndThePollGoesOn) {
  SimulatedLan lan;
  auto receiver = lan.Open(NetAddress::Loopback(0));
  const NetAddress peer = NetAddress::Loopback(5000), stranger = NetAddress::Loopback(6000);
  NetMessage broken = Health(1.0f);
  broken.sender = 9;
  lan.Inject(stranger, receiver->LocalAddress(), BytesOf(Health(1.0f)));
  lan.Inject(peer, receiver->LocalAddress(), BytesOf(broken));
  lan.Inject(peer, receiver->LocalAddress(), BytesOf(Health(2.0f)));
  NetDropLog::ResetThinning();
  LogCapture log;
  NetAddress from = NetAddress::Loopback(1);
  const NetMessage message =
      ReceiveNetMessage(*receiver, from, 1000000, [&](const NetAddress& source) { return source == peer; });
  EXPECT_EQ(ReadPayload<HealthPayload>(message).maxHealth, 2.0f);
  EXPECT_EQ(from, peer);
  EXPECT_TRUE(log.Contains(stranger.ToString() + ": the address is not part of the game", LogLevel::Warn));
  EXPECT_TRUE(log.Contains("sender 9", LogLevel::Warn));
  // With nothing more due, the simulated network answers at once, and the source stays untouched.
  from = NetAddress::Loopback(1);
  EXPECT_TRUE(ReceiveNetMessage(*receiver, from, 1000000).IsEmpty());
  EXPECT_EQ(from, NetAddress::Loopback(1));
}

// Fills bytes[0, size) with random bytes; most of the 216-byte ones get a plausible header (kind 0..21,
// sender 0..4, mostly a well-formed sendTwice) so that the payload checks are reached.
void FillRandomDatagram(std::mt19937& random, std::uint8_t* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; i += 4) {
    const std::uint32_t word = random();
    for (std::size_t k = 0; k < 4 && i + k < size; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
  const std::uint32_t choice = random();
  if (size != kNetMessageSize || choice % 5 == 0) return;
  bytes[0] = static_cast<std::uint8_t>((choice >> 8) % 22);
  bytes[1] = bytes[2] = bytes[3] = 0;
  bytes[8] = static_cast<std::uint8_t>((choice >> 16) % 5);
  bytes[9] = bytes[10] = bytes[11] = 0;
  if ((choice >> 24) % 10 != 0) bytes[12] = static_cast<std::uint8_t>((choice >> 28) & 1);
}

// The size of the next random datagram: nine in ten are one record, the rest any length up to 400.
std::size_t RandomDatagramSize(std::mt19937& random) {
  const std::uint32_t choice = random();
  return choice % 10 != 0 ? kNetMessageSize : (choice >> 8) % 401;
}

std::vector<std::uint8_t> RandomDatagram(std::mt19937& random) {
  std::vector<std::uint8_t> bytes(RandomDatagramSize(random));
  FillRandomDatagram(random, bytes.data(), bytes.size());
  return bytes;
}

// An endpoint that receives a given number of random datagrams, then nothing.
class FuzzEndpoint : public DatagramEndpoint {
 public:
  explicit FuzzEndpoint(std::size_t count) : m_left(count) {}
  Received Receive(std::uint8_t* buffer, std::size_t capacity) override {
    Received result;
    if (m_left == 0) return result;
    --m_left;
    result.status = Status::Done;
    result.length = RandomDatagramSize(m_random);
    result.from = NetAddress::Loopback(5000);
    FillRandomDatagram(m_random, buffer, std::min(capacity, result.length));
    return result;
  }
  Status Send(const NetAddress&, const std::uint8_t*, std::size_t) override { return Status::Done; }
  NetAddress LocalAddress() const override { return {}; }
  bool CanArriveWhileWaiting() const override { return false; }
  std::size_t Left() const { return m_left; }

 private:
  std::mt19937 m_random{20261226};
  std::size_t m_left;
};

TEST(NetTransportTest, AMillionRandomDatagramsNeverYieldARecordThatFailsValidation) {
  constexpr std::size_t kDatagrams = 1000000;
  FuzzEndpoint endpoint(kDatagrams);
  LogCapture log;
  NetDropLog::ResetThinning();
  const std::size_t dropsBefore = NetDropLog::TotalDrops();
  std::size_t accepted = 0, endedPolls = 0;
  while (endpoint.Left() > 0) {
    NetAddress from;
    const NetMessage message = ReceiveNetMessage(endpoint, from, 0);
    if (message.IsEmpty()) {
      ++endedPolls;  // a longer datagram ended that poll, or the last one was dropped
      continue;
    }
    ++accepted;
    ASSERT_EQ(NetMessageValidator::FindFault(message), "");
  }
  // Some of each: records that pass and drops, every drop counted, the log thinned.
  EXPECT_GT(accepted, 1000u);
  EXPECT_GT(endedPolls, 1000u);
  EXPECT_EQ(NetDropLog::TotalDrops() - dropsBefore + accepted, kDatagrams);
  EXPECT_LT(log.Lines().size(), 10000u);
}

TEST_F(LoopbackTest, RandomDatagramsThroughTheRealSocketAreDroppedOrValid) {
  std::mt19937 random(8001);
  LogCapture log;  // keeps the drop lines off the console
  for (int i = 0; i < 2000; ++i) {
    const std::vector<std::uint8_t> bytes = RandomDatagram(random);
    ASSERT_EQ(m_sender.Send(m_receiver.LocalAddress(), bytes.data(), bytes.size()), DatagramEndpoint::Status::Done);
    // A loopback datagram is waiting as soon as sendto returns.
    NetAddress from;
    const NetMessage message = ReceiveNetMessage(m_receiver, from, 200);
    if (!message.IsEmpty()) {
      EXPECT_EQ(NetMessageValidator::FindFault(message), "");
    }
  }
}
}  // namespace
