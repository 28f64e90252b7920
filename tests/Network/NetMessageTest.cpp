/*
 * Pins the wire format of the network records. Each kind is built by the game's own code and
 * compared byte by byte with a record laid out by hand from offsets and values; the hand-made
 * bytes are then decoded and read back through the payload structs. Both directions are held
 * against the same independent bytes, so an error made alike in writing and reading still shows.
 * The remaining tests cover the header's byte order, the empty record, builders without a peer,
 * and how a builder takes its sequence number from the sending peer's tables.
 */
#include "Network/NetMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "Network/NetKindInfo.h"
#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "support/TestPeer.h"
#include "support/VectorExpect.h"

namespace {
// One expected field of a golden record: its bytes at an offset of the record, written here from the wire
// table alone (little-endian), independently of the payload structs.
struct GoldenField {
  // Counted from the start of the whole record, not of the payload, which begins at 16 behind the
  // header.
  std::size_t offset;
  // Byte stands for the bools, which take one byte on the wire.
  enum Kind { Int32, Float32, Byte } kind;
  // A double holds every 32-bit integer and every float exactly, so one member serves all three
  // kinds.
  double value;
};
using G = GoldenField;

// Shifts make the result independent of this machine's byte order: 0x01020304 with size 4 becomes
// 04 03 02 01, and size 1 keeps just the lowest byte. The caller must keep offset + size within
// the vector.
void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t raw, int size) {
  for (int i = 0; i < size; ++i) bytes[offset + i] = static_cast<std::uint8_t>(raw >> (8 * i));
}

std::vector<std::uint8_t> GoldenBytes(const std::vector<GoldenField>& fields) {
  // Bytes that no field names stay zero, so the comparison also demands zeros in the gaps and in
  // the unused tail.
  std::vector<std::uint8_t> bytes(kNetMessageSize, 0);
  for (const GoldenField& field : fields) {
    std::uint32_t raw = 0;
    if (field.kind == G::Float32) {
      const float value = static_cast<float>(field.value);
      // Copies the bit pattern instead of converting the number: 12.5f gives 0x41480000, stored as
      // 00 00 48 41.
      std::memcpy(&raw, &value, 4);
    } else {
      // Goes through the signed type first, because converting a negative double straight to
      // unsigned is undefined. -1 becomes 0xFFFFFFFF.
      raw = static_cast<std::uint32_t>(static_cast<std::int32_t>(field.value));
    }
    PutLittleEndian(bytes, field.offset, raw, field.kind == G::Byte ? 1 : 4);
  }
  return bytes;
}

// The header fields: type, sequence, sender, sendTwice.
std::vector<GoldenField> Header(int type, int sequence, int sender, int sendTwice) {
  // The casts are needed because braces forbid narrowing an int variable to double. Bytes 13 to 15
  // belong to no field and so must be zero.
  return {{0, G::Int32, double(type)}, {4, G::Int32, double(sequence)}, {8, G::Int32, double(sender)},
          {12, G::Byte, double(sendTwice)}};
}
// Three floats at offset.
std::vector<GoldenField> Vec(std::size_t offset, float x, float y, float z) {
  return {{offset, G::Float32, x}, {offset + 4, G::Float32, y}, {offset + 8, G::Float32, z}};
}
// Joins field lists so that a case reads as header plus payload. Should two fields overlap, the
// later one overwrites the earlier in GoldenBytes.
std::vector<GoldenField> operator+(std::vector<GoldenField> a, const std::vector<GoldenField>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The sending peer of every golden record: player 2 with distinct numbers in its four tables.
constexpr int kOwnIndex = 2;
// Four different numbers, so the sequence in a record tells which table it came from: 13 can only
// be the state table's.
constexpr int kMenu = 7, kEvent = 11, kState = 13, kScore = 17;

// One kind's full check. The name must equal the one registered for the kind, since the test
// compares the two, and build receives a peer whose tables are already filled.
struct GoldenCase {
  const char* name;
  std::function<NetMessage(BaseNetwork&)> build;
  std::vector<GoldenField> fields;
  // Reads the decoded record back through its payload struct and compares every field.
  std::function<void(const NetMessage&)> checkDecoded;
};

template <typename Payload>
NetMessage Build(NetMessageType type, BaseNetwork& peer, const Payload& payload) {
  return NetProtocol::BuildMessage(type, &peer, payload);
}

// All nine components differ, so a swapped vector or axis shows up.
const glm::vec3 kA(1.5f, -2.25f, 3.0f), kB(-400.0f, 0.125f, 1e5f), kC(0.0f, 1.0f, -0.5f);

std::vector<GoldenCase> GoldenCases() {
  using T = NetMessageType;
  // JOIN and START carry sequence 0 and sender -1 although the peer has index 2. REMATCH and
  // CHALICE_THRESHOLD carry sequence 0 but name the sender. The other kinds take their number from
  // one of the four tables.
  return {
      {"JOIN",
       [](BaseNetwork& p) { JoinPayload j; j.assignedIndex = 3; return Build(T::JOIN, p, j); },
       Header(1, 0, -1, 0) + std::vector<G>{{16, G::Int32, 3}},
       [](const NetMessage& m) { EXPECT_EQ(ReadPayload<JoinPayload>(m).assignedIndex, 3); }},
      {"LOBBY",
       [](BaseNetwork& p) {
         // One entry per player, at bytes 29 to 32. The single false is at index 1, so a reversed
         // order would move it from byte 30 to byte 31.
         const bool confirmed[4] = {true, false, true, true};
         return NetProtocol::BuildLobbyMessage(true, false, 4, 3, confirmed, true, &p);
       },
       Header(2, kMenu, kOwnIndex, 1) + std::vector<G>{{16, G::Byte, 1}, {17, G::Byte, 0}, {20, G::Int32, 4},
                                                      {24, G::Int32, 3}, {28, G::Byte, 1}, {29, G::Byte, 1},
                                                      {30, G::Byte, 0}, {31, G::Byte, 1}, {32, G::Byte, 1}},
       [](const NetMessage& m) {
         const auto l = ReadPayload<LobbyPayload>(m);
         EXPECT_TRUE(l.goToShipChoice);
         EXPECT_FALSE(l.hostLeft);
         EXPECT_EQ(l.shipChoice, 4);
         EXPECT_EQ(l.playerCount, 3);
         EXPECT_TRUE(l.hasConfirmed);
         EXPECT_TRUE(l.confirmed[0] && !l.confirmed[1] && l.confirmed[2] && l.confirmed[3]);
       }},
      {"LEVEL_CURSOR",
       [](BaseNetwork& p) { LevelCursorPayload c; c.levelCursor = 5; return Build(T::LEVEL_CURSOR, p, c); },
       Header(3, kMenu, kOwnIndex, 0) + std::vector<G>{{16, G::Int32, 5}},
       [](const NetMessage& m) { EXPECT_EQ(ReadPayload<LevelCursorPayload>(m).levelCursor, 5); }},
      {"START",
       [](BaseNetwork& p) {
         // The bool fills byte 16 and playerCount starts at 20, on a multiple of four, so bytes 17
         // to 19 must be zero.
         StartPayload s;
         s.inGame = true;
         s.playerCount = 4;
         s.levelIndex = 2;
         s.shipCode = 0;
         return Build(T::START, p, s);
       },
       Header(4, 0, -1, 0) + std::vector<G>{{16, G::Byte, 1}, {20, G::Int32, 4}, {24, G::Int32, 2}, {28, G::Int32, 0}},
       [](const NetMessage& m) {
         const auto s = ReadPayload<StartPayload>(m);
         EXPECT_TRUE(s.inGame);
         EXPECT_EQ(s.playerCount, 4);
         EXPECT_EQ(s.levelIndex, 2);
         EXPECT_EQ(s.shipCode, 0);
       }},
      {"BOAT_STATE",
       [](BaseNetwork& p) {
         // Three vectors of 12 bytes each start at 16, 28 and 40, which puts the gear at 52.
         BoatStatePayload b;
         b.position = kA;
         b.velocity = kB;
         b.forward = kC;
         b.gear = 3;
         return Build(T::BOAT_STATE, p, b);
       },
       Header(5, kState, kOwnIndex, 0) + Vec(16, kA.x, kA.y, kA.z) + Vec(28, kB.x, kB.y, kB.z) +
           Vec(40, kC.x, kC.y, kC.z) + std::vector<G>{{52, G::Int32, 3}},
       [](const NetMessage& m) {
         const auto b = ReadPayload<BoatStatePayload>(m);
         ExpectNear(b.position, kA, 0.0f);
         ExpectNear(b.velocity, kB, 0.0f);
         ExpectNear(b.forward, kC, 0.0f);
         EXPECT_EQ(b.gear, 3);
       }},
      {"TORPEDO_STATE",
       [](BaseNetwork& p) {
         // Despite its name this kind counts in the event table, not the state table, and is
         // marked to be sent twice. The direction comes before the rotation on the wire.
         TorpedoStatePayload t;
         t.position = kA;
         t.direction = kC;
         t.rotation = kB;
         return Build(T::TORPEDO_STATE, p, t);
       },
       Header(6, kEvent, kOwnIndex, 1) + Vec(16, kA.x, kA.y, kA.z) + Vec(28, kC.x, kC.y, kC.z) +
           Vec(40, kB.x, kB.y, kB.z),
       [](const NetMessage& m) {
         const auto t = ReadPayload<TorpedoStatePayload>(m);
         ExpectNear(t.position, kA, 0.0f);
         ExpectNear(t.direction, kC, 0.0f);
         ExpectNear(t.rotation, kB, 0.0f);
       }},
      {"TORPEDO_EXPLODE",
       [](BaseNetwork& p) { TorpedoExplodePayload e; e.timedOut = true; return Build(T::TORPEDO_EXPLODE, p, e); },
       Header(7, kEvent, kOwnIndex, 1) + std::vector<G>{{16, G::Byte, 1}},
       [](const NetMessage& m) { EXPECT_TRUE(ReadPayload<TorpedoExplodePayload>(m).timedOut); }},
      {"FIRE",
       [](BaseNetwork& p) { return NetProtocol::BuildFireMessage(12.5f, kB, kA, FireKind::GUARDIAN_SHOT, &p, 7); },
       Header(8, kEvent, kOwnIndex, 1) + std::vector<G>{{16, G::Int32, 7}, {20, G::Float32, 12.5}} +
           Vec(24, kA.x, kA.y, kA.z) + Vec(36, kB.x, kB.y, kB.z) + std::vector<G>{{48, G::Int32, 2}},
       [](const NetMessage& m) {
         // The builder takes velocity before origin, but the record holds origin at 24 and
         // velocity at 36. With kB passed first and kA second, a mix-up of the two would show
         // here.
         const auto f = ReadPayload<FirePayload>(m);
         EXPECT_EQ(f.guardianIndex, 7);
         EXPECT_EQ(f.damage, 12.5f);
         ExpectNear(f.origin, kA, 0.0f);
         ExpectNear(f.velocity, kB, 0.0f);
         EXPECT_EQ(f.kind, static_cast<int>(FireKind::GUARDIAN_SHOT));
       }},
      {"MORTAR_AIM",
       [](BaseNetwork& p) { return NetProtocol::BuildMortarAimMessage(true, kB, -1.0f, &p); },
       Header(9, kEvent, kOwnIndex, 1) + std::vector<G>{{16, G::Byte, 1}} + Vec(20, kB.x, kB.y, kB.z) +
           std::vector<G>{{32, G::Float32, -1.0}},
       [](const NetMessage& m) {
         // A negative warning time must come through unchanged, not clamped to zero.
         const auto a = ReadPayload<MortarAimPayload>(m);
         EXPECT_TRUE(a.aiming);
         ExpectNear(a.aimPoint, kB, 0.0f);
         EXPECT_EQ(a.warningTime, -1.0f);
       }},
      {"CHALICE_TAKEN",
       [](BaseNetwork& p) { ChaliceTakenPayload c; c.chaliceId = 8; return Build(T::CHALICE_TAKEN, p, c); },
       Header(10, kScore, kOwnIndex, 1) + std::vector<G>{{16, G::Int32, 8}},
       [](const NetMessage& m) { EXPECT_EQ(ReadPayload<ChaliceTakenPayload>(m).chaliceId, 8); }},
      {"CHALICE_PLACED",
       [](BaseNetwork& p) {
         // The id takes bytes 16 to 19, so the position follows at 20 without a gap.
         ChalicePlacedPayload c;
         c.chaliceId = 9;
         c.position = kA;
         return Build(T::CHALICE_PLACED, p, c);
       },
       Header(11, kScore, kOwnIndex, 1) + std::vector<G>{{16, G::Int32, 9}} + Vec(20, kA.x, kA.y, kA.z),
       [](const NetMessage& m) {
         const auto c = ReadPayload<ChalicePlacedPayload>(m);
         EXPECT_EQ(c.chaliceId, 9);
         ExpectNear(c.position, kA, 0.0f);
       }},
      {"MATCH_WON", [](BaseNetwork& p) { return NetProtocol::BuildMessage(T::MATCH_WON, &p); },
       Header(12, kScore, kOwnIndex, 1), [](const NetMessage&) {}},
      {"REMATCH", [](BaseNetwork& p) { return NetProtocol::BuildMessage(T::REMATCH, &p); },
       Header(13, 0, kOwnIndex, 1), [](const NetMessage&) {}},
      {"CHALICE_THRESHOLD",
       [](BaseNetwork& p) {
         // The -1 checks that the index is signed on the wire: it is written as four bytes of 0xFF
         // and must read back as -1.
         ChaliceThresholdPayload c;
         c.belowThreshold = true;
         c.playerIndex = -1;
         return Build(T::CHALICE_THRESHOLD, p, c);
       },
       Header(14, 0, kOwnIndex, 1) + std::vector<G>{{16, G::Byte, 1}, {20, G::Int32, -1}},
       [](const NetMessage& m) {
         const auto c = ReadPayload<ChaliceThresholdPayload>(m);
         EXPECT_TRUE(c.belowThreshold);
         EXPECT_EQ(c.playerIndex, -1);
       }},
      {"TRIREME_EVENT",
       [](BaseNetwork& p) {
         // The two bools lie side by side at 16 and 17 and differ, so exchanging them would fail.
         TriremeEventPayload t;
         t.barrelShot = false;
         t.paddling = true;
         return Build(T::TRIREME_EVENT, p, t);
       },
       Header(15, kEvent, kOwnIndex, 1) + std::vector<G>{{16, G::Byte, 0}, {17, G::Byte, 1}},
       [](const NetMessage& m) {
         const auto t = ReadPayload<TriremeEventPayload>(m);
         EXPECT_FALSE(t.barrelShot);
         EXPECT_TRUE(t.paddling);
       }},
      {"FIREWORK", [](BaseNetwork& p) { return NetProtocol::BuildFireworkMessage(true, true, kC, &p); },
       Header(16, kEvent, kOwnIndex, 1) + std::vector<G>{{16, G::Byte, 1}, {17, G::Byte, 1}} +
           Vec(20, kC.x, kC.y, kC.z),
       [](const NetMessage& m) {
         // The two flags take bytes 16 and 17; the velocity starts at 20, so bytes 18 and 19 stay
         // zero.
         const auto f = ReadPayload<FireworkPayload>(m);
         EXPECT_TRUE(f.flameOn);
         EXPECT_TRUE(f.fire);
         ExpectNear(f.velocity, kC, 0.0f);
       }},
      {"CHALICE_COUNT",
       [](BaseNetwork& p) { ChaliceCountPayload c; c.chaliceCount = 4; return Build(T::CHALICE_COUNT, p, c); },
       Header(17, kScore, kOwnIndex, 1) + std::vector<G>{{16, G::Int32, 4}},
       [](const NetMessage& m) { EXPECT_EQ(ReadPayload<ChaliceCountPayload>(m).chaliceCount, 4); }},
      {"RAM_DAMAGE",
       [](BaseNetwork& p) {
         // The target is a different player from the sender, 1 against 2, so the payload's index
         // cannot be confused with the header's.
         RamDamagePayload r;
         r.targetIndex = 1;
         r.damage = 33.25f;
         return Build(T::RAM_DAMAGE, p, r);
       },
       Header(18, kEvent, kOwnIndex, 1) + std::vector<G>{{16, G::Int32, 1}, {20, G::Float32, 33.25}},
       [](const NetMessage& m) {
         const auto r = ReadPayload<RamDamagePayload>(m);
         EXPECT_EQ(r.targetIndex, 1);
         EXPECT_EQ(r.damage, 33.25f);
       }},
      {"HEALTH",
       [](BaseNetwork& p) {
         // Takes its number from the score table like the chalice counts, but is not marked to be
         // sent twice, unlike the other kinds that use that table.
         HealthPayload h;
         h.maxHealth = 150.0f;
         h.displayedHealth = 87.5f;
         return Build(T::HEALTH, p, h);
       },
       Header(19, kScore, kOwnIndex, 0) + std::vector<G>{{16, G::Float32, 150.0}, {20, G::Float32, 87.5}},
       [](const NetMessage& m) {
         const auto h = ReadPayload<HealthPayload>(m);
         EXPECT_EQ(h.maxHealth, 150.0f);
         EXPECT_EQ(h.displayedHealth, 87.5f);
       }},
  };
}

TEST(NetMessageTest, EveryKindBuildsToItsGoldenBytesAndDecodesFieldByField) {
  const std::vector<GoldenCase> cases = GoldenCases();
  // A new kind without a golden case fails here, before any bytes are compared.
  ASSERT_EQ(cases.size(), static_cast<std::size_t>(kNetMessageTypeCount));
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh peer for each case, because building a record can advance the peer's numbers and the
    // next case would then see 12 instead of 11.
    TestPeer peer(kOwnIndex, nullptr);
    peer.m_menuSequence[kOwnIndex] = kMenu;
    peer.m_eventSequence[kOwnIndex] = kEvent;
    peer.m_stateSequence[kOwnIndex] = kState;
    peer.m_scoreSequence[kOwnIndex] = kScore;

    const NetMessage built = c.build(peer);
    const auto bytes = built.ToBytes();
    const std::vector<std::uint8_t> expected = GoldenBytes(c.fields);
    // Both sides are cast to int so that a failure prints numbers instead of characters.
    for (std::size_t offset = 0; offset < kNetMessageSize; ++offset)
      EXPECT_EQ(int(bytes[offset]), int(expected[offset])) << "byte " << offset;

    // Decodes the hand-made bytes rather than the built ones, so reading is tested even when
    // building is wrong.
    const NetMessage decoded = NetMessage::FromBytes(expected.data());
    EXPECT_EQ(decoded.type, built.type);
    EXPECT_EQ(decoded.sequence, built.sequence);
    EXPECT_EQ(decoded.sender, built.sender);
    EXPECT_EQ(decoded.sendTwice, built.sendTwice);
    c.checkDecoded(decoded);
    const NetKindInfo* kind = FindNetKind(decoded.type);
    // An ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->name, c.name);
  }
}

TEST(NetMessageTest, TheHeaderIsLittleEndianAtItsOffsets) {
  NetMessage message;
  message.type = 5;
  // Four different bytes, so any wrong order shows; the lowest, 4, must come first, at offset 4.
  // The sender -2 becomes FE FF FF FF in two's complement.
  message.sequence = 0x01020304;
  message.sender = -2;
  message.sendTwice = true;
  const auto bytes = message.ToBytes();
  const std::uint8_t header[16] = {5, 0, 0, 0, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(int(bytes[i]), int(header[i])) << "byte " << i;
  // 1.0f is 0x3F800000.
  BoatStatePayload boat;
  boat.gear = 1;
  boat.position = glm::vec3(1.0f, 0.0f, 0.0f);
  WritePayload(message, boat);
  const auto withPayload = message.ToBytes();
  // The position's x starts at 16, so its two zero bytes come first and 80 3F follow at 18 and 19.
  EXPECT_EQ(int(withPayload[18]), 0x80);
  EXPECT_EQ(int(withPayload[19]), 0x3F);
  EXPECT_EQ(int(withPayload[52]), 1);
}

TEST(NetMessageTest, TheEmptyRecordIsKindZeroSequenceAndSenderMinusOneAndZeroBytes) {
  const auto bytes = NetMessage::Empty().ToBytes();
  // Sequence and sender are -1, so an empty record is not simply all zeros: bytes 4 to 11 hold
  // 0xFF.
  const std::vector<std::uint8_t> expected = GoldenBytes(Header(0, -1, -1, 0));
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected.begin()));
  EXPECT_TRUE(NetMessage().IsEmpty());
}

TEST(NetMessageTest, ALobbyWithoutConfirmationsCarriesZeroInItsConfirmedBytes) {
  TestPeer peer(0, nullptr);
  // All true on purpose: the zeros expected below can then come only from the hasConfirmed
  // argument being false.
  const bool confirmed[4] = {true, true, true, true};
  const auto bytes = NetProtocol::BuildLobbyMessage(false, true, -1, -1, confirmed, false, &peer).ToBytes();
  for (int offset = 29; offset <= 32; ++offset) EXPECT_EQ(int(bytes[offset]), 0) << "byte " << offset;
  // The hostLeft flag is still written; leaving out the confirmations affects no other field.
  EXPECT_EQ(int(bytes[17]), 1);
}

TEST(NetMessageTest, BuildersWithoutAPeerReturnTheEmptyRecord) {
  const bool confirmed[4] = {};
  EXPECT_TRUE(NetProtocol::BuildLobbyMessage(true, false, 1, 2, confirmed, true, nullptr).IsEmpty());
  EXPECT_TRUE(NetProtocol::BuildFireMessage(1.0f, kA, kB, FireKind::MORTAR, nullptr).IsEmpty());
  EXPECT_TRUE(NetProtocol::BuildMortarAimMessage(false, kA, 2.0f, nullptr).IsEmpty());
  EXPECT_TRUE(NetProtocol::BuildFireworkMessage(true, false, kA, nullptr).IsEmpty());
  TestPeer peer(0, nullptr);
  // Kind EMPTY gives the empty record even with a valid peer.
  EXPECT_TRUE(NetProtocol::BuildMessage(NetMessageType::EMPTY, &peer).IsEmpty());
}

TEST(NetMessageTest, EachBuilderTakesTheNextNumberOfItsKindsTable) {
  TestPeer peer(1, nullptr);
  // The entry holds the next number to hand out, not the last one used: the first build stamps 4
  // and leaves 5, the second stamps 5 and leaves 6. Both kinds draw from the same event table.
  peer.m_eventSequence[1] = 4;
  EXPECT_EQ(NetProtocol::BuildFireMessage(1.0f, kA, kB, FireKind::MORTAR, &peer).sequence, 4);
  EXPECT_EQ(NetProtocol::BuildFireworkMessage(true, false, kA, &peer).sequence, 5);
  EXPECT_EQ(peer.m_eventSequence[1], 6);
  // Other players' entries are what this peer accepted from them, and stay.
  EXPECT_EQ(peer.m_eventSequence[0], -1);
  // A client without its index yet stamps 0 and counts nothing.
  TestPeer joining(-1, nullptr);
  EXPECT_EQ(NetProtocol::BuildFireMessage(1.0f, kA, kB, FireKind::MORTAR, &joining).sequence, 0);
  // Compares all four entries, so a write to any player's slot on behalf of index -1 would be
  // noticed.
  EXPECT_EQ(joining.m_eventSequence, (BaseNetwork::SequenceEntries{-1, -1, -1, -1}));
}
}  // namespace
