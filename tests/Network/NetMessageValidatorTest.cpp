/*
 * Feeds single records to NetMessageValidator::FindFault and checks the string that comes back: a
 * reason for a malformed record, the empty string for an acceptable one. Builders such as Boat,
 * Fire, Lobby and Start first make a well-formed record and then apply the case's change, so a
 * rejection can be traced to that change. WithHeader and WithByte alter a finished record instead,
 * for header fields and for raw byte values. The two tables hold refused and accepted records,
 * often on neighbouring sides of one limit, and the last test reads the wording of a reason.
 */
#include "Network/NetMessageValidator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "Network/NetPayloads.h"

namespace {
// A well-formed record of the kind from player 1, its payload set by fill.
template <typename Payload>
NetMessage Record(NetMessageType type, const std::function<void(Payload&)>& fill, std::int32_t sender = 1) {
  // Sequence 4 and sender 1 are ordinary values: the boat state built with them passes in the
  // accepting table, so these header fields do not cause the faults expected in the other one.
  NetMessage message;
  message.type = static_cast<std::int32_t>(type);
  message.sequence = 4;
  message.sender = sender;
  Payload payload;
  // The payload must be complete before WritePayload puts it into the message. Fields that fill
  // leaves alone stay as Payload's default construction made them.
  fill(payload);
  WritePayload(message, payload);
  return message;
}

// A record with no payload written. It serves kinds tested by their header alone, such as
// MATCH_WON, and gives WithByte a base for setting one raw flag.
NetMessage Bare(NetMessageType type, std::int32_t sender = 1) {
  NetMessage message;
  message.type = static_cast<std::int32_t>(type);
  message.sequence = 4;
  message.sender = sender;
  return message;
}

// The defaults are set before change runs, so a case can override any of them, and an empty change
// yields the accepted record. Gear 2 lies between the refused values -1 and 4.
NetMessage Boat(const std::function<void(BoatStatePayload&)>& change) {
  return Record<BoatStatePayload>(NetMessageType::BOAT_STATE, [&](BoatStatePayload& b) {
    b.position = glm::vec3(10.0f, 0.0f, -20.0f);
    b.forward = glm::vec3(1.0f, 0.0f, 0.0f);
    b.gear = 2;
    change(b);
  });
}

// The default kind is MORTAR, for which the guardian index is not judged. A case about that index
// therefore has to set the kind as well.
NetMessage Fire(const std::function<void(FirePayload&)>& change) {
  return Record<FirePayload>(NetMessageType::FIRE, [&](FirePayload& f) {
    f.damage = 10.0f;
    f.kind = static_cast<std::int32_t>(FireKind::MORTAR);
    change(f);
  });
}

// Player count 3 and ship choice 1 are acceptable values. A count of -1 passes too, while 0 and 5
// are refused, so the accepted counts are not one unbroken range.
NetMessage Lobby(const std::function<void(LobbyPayload&)>& change) {
  return Record<LobbyPayload>(NetMessageType::LOBBY, [&](LobbyPayload& l) {
    l.shipChoice = 1;
    l.playerCount = 3;
    change(l);
  });
}

// START is built with sender -1 and passes that way, whereas a boat state with the same sender is
// refused: the sender rule depends on the kind.
NetMessage Start(const std::function<void(StartPayload&)>& change) {
  return Record<StartPayload>(
      NetMessageType::START,
      [&](StartPayload& s) {
        s.inGame = true;
        s.playerCount = 2;
        s.levelIndex = 1;
        s.shipCode = 2;
        change(s);
      },
      -1);
}

// Takes the message by value, so the caller's record stays as it was and one base record can serve
// many rows.
NetMessage WithHeader(NetMessage message, const std::function<void(NetMessage&)>& change) {
  change(message);
  return message;
}

// The offset counts from the start of the whole record, header included: 12 is sendTwice and 16
// the first payload byte. Going through the bytes allows a flag of 255, which assigning a bool
// would not give. The offset is not checked here, so it must lie inside the record.
NetMessage WithByte(NetMessage message, std::size_t offset, std::uint8_t value) {
  auto bytes = message.ToBytes();
  bytes[offset] = value;
  return NetMessage::FromBytes(bytes.data());
}

// NaN compares false with everything, so a check of the form "below the minimum or above the
// maximum" would let it through. That is why it has rows of its own beside the infinities.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The name goes into SCOPED_TRACE, which is how a failure inside the loop tells which row it
// belongs to.
struct Case {
  const char* name;
  NetMessage message;
};

TEST(NetMessageValidatorTest, EveryHostileRecordIsDroppedWithAReason) {
  using T = NetMessageType;
  // Shared by the header rows; they change copies of it, so the order of the rows does not matter.
  const NetMessage boat = Boat([](BoatStatePayload&) {});
  // Many rows sit just outside a limit, such as gear -1 and 4, and others far outside, such as
  // gear 1000 or INT_MAX. The 1e38 rows are finite numbers, so a test for NaN and infinity alone
  // would accept them; they need a limit on the magnitude.
  const Case cases[] = {
      {"type 0", WithHeader(boat, [](NetMessage& m) { m.type = 0; })},
      {"type 20", WithHeader(boat, [](NetMessage& m) { m.type = 20; })},
      {"type -1", WithHeader(boat, [](NetMessage& m) { m.type = -1; })},
      {"type INT_MAX", WithHeader(boat, [](NetMessage& m) { m.type = INT32_MAX; })},
      {"sender -1 on a state", WithHeader(boat, [](NetMessage& m) { m.sender = -1; })},
      {"sender 4", WithHeader(boat, [](NetMessage& m) { m.sender = 4; })},
      {"sender 100", WithHeader(boat, [](NetMessage& m) { m.sender = 100; })},
      {"sender INT_MIN", WithHeader(boat, [](NetMessage& m) { m.sender = INT32_MIN; })},
      {"sender 4 on JOIN", Record<JoinPayload>(T::JOIN, [](JoinPayload& j) { j.assignedIndex = 1; }, 4)},
      {"sequence INT_MIN", WithHeader(boat, [](NetMessage& m) { m.sequence = INT32_MIN; })},
      {"sequence -2", WithHeader(boat, [](NetMessage& m) { m.sequence = -2; })},
      {"sendTwice 255", WithByte(boat, 12, 255)},
      {"JOIN assignedIndex 4", Record<JoinPayload>(T::JOIN, [](JoinPayload& j) { j.assignedIndex = 4; }, -1)},
      {"JOIN assignedIndex -1", Record<JoinPayload>(T::JOIN, [](JoinPayload& j) { j.assignedIndex = -1; }, -1)},
      {"JOIN assignedIndex INT_MAX",
       Record<JoinPayload>(T::JOIN, [](JoinPayload& j) { j.assignedIndex = INT32_MAX; }, -1)},
      {"LEVEL_CURSOR -1", Record<LevelCursorPayload>(T::LEVEL_CURSOR, [](LevelCursorPayload& c) { c.levelCursor = -1; })},
      {"LEVEL_CURSOR 6", Record<LevelCursorPayload>(T::LEVEL_CURSOR, [](LevelCursorPayload& c) { c.levelCursor = 6; })},
      {"LEVEL_CURSOR INT_MAX",
       Record<LevelCursorPayload>(T::LEVEL_CURSOR, [](LevelCursorPayload& c) { c.levelCursor = INT32_MAX; })},
      {"START levelIndex -1", Start([](StartPayload& s) { s.levelIndex = -1; })},
      {"START levelIndex 6", Start([](StartPayload& s) { s.levelIndex = 6; })},
      {"START playerCount 0", Start([](StartPayload& s) { s.playerCount = 0; })},
      {"START playerCount 5", Start([](StartPayload& s) { s.playerCount = 5; })},
      {"START playerCount -1", Start([](StartPayload& s) { s.playerCount = -1; })},
      {"START playerCount 1000", Start([](StartPayload& s) { s.playerCount = 1000; })},
      {"START shipCode -1", Start([](StartPayload& s) { s.shipCode = -1; })},
      {"START shipCode 5", Start([](StartPayload& s) { s.shipCode = 5; })},
      {"START shipCode 99", Start([](StartPayload& s) { s.shipCode = 99; })},
      {"START inGame 255", WithByte(Start([](StartPayload&) {}), 16, 255)},
      {"LOBBY playerCount 0", Lobby([](LobbyPayload& l) { l.playerCount = 0; })},
      {"LOBBY playerCount 5", Lobby([](LobbyPayload& l) { l.playerCount = 5; })},
      {"LOBBY playerCount 1000", Lobby([](LobbyPayload& l) { l.playerCount = 1000; })},
      {"LOBBY shipChoice 5", Lobby([](LobbyPayload& l) { l.shipChoice = 5; })},
      {"LOBBY shipChoice 99", Lobby([](LobbyPayload& l) { l.shipChoice = 99; })},
      {"LOBBY shipChoice INT_MIN", Lobby([](LobbyPayload& l) { l.shipChoice = INT32_MIN; })},
      {"LOBBY hostLeft 255", WithByte(Lobby([](LobbyPayload&) {}), 17, 255)},
      {"LOBBY confirmed flag 2", WithByte(Lobby([](LobbyPayload&) {}), 31, 2)},
      {"BOAT_STATE gear -1", Boat([](BoatStatePayload& b) { b.gear = -1; })},
      {"BOAT_STATE gear 4", Boat([](BoatStatePayload& b) { b.gear = 4; })},
      {"BOAT_STATE gear 1000", Boat([](BoatStatePayload& b) { b.gear = 1000; })},
      {"BOAT_STATE position NaN", Boat([](BoatStatePayload& b) { b.position.y = kNaN; })},
      {"BOAT_STATE velocity +Inf", Boat([](BoatStatePayload& b) { b.velocity.x = kInf; })},
      {"BOAT_STATE forward -Inf", Boat([](BoatStatePayload& b) { b.forward.z = -kInf; })},
      {"BOAT_STATE position 1e38", Boat([](BoatStatePayload& b) { b.position.x = 1e38f; })},
      {"BOAT_STATE velocity -1e38", Boat([](BoatStatePayload& b) { b.velocity.z = -1e38f; })},
      {"CHALICE_THRESHOLD playerIndex 4",
       Record<ChaliceThresholdPayload>(T::CHALICE_THRESHOLD, [](ChaliceThresholdPayload& c) { c.playerIndex = 4; })},
      {"CHALICE_THRESHOLD playerIndex -5",
       Record<ChaliceThresholdPayload>(T::CHALICE_THRESHOLD, [](ChaliceThresholdPayload& c) { c.playerIndex = -5; })},
      {"FIRE kind 5", Fire([](FirePayload& f) { f.kind = 5; })},
      {"FIRE kind -1", Fire([](FirePayload& f) { f.kind = -1; })},
      {"GUARDIAN_SHOT guardianIndex 100", Fire([](FirePayload& f) {
         // Without this line the record would keep the kind MORTAR, its guardian index would be
         // ignored, and the row would fail.
         f.kind = static_cast<std::int32_t>(FireKind::GUARDIAN_SHOT);
         f.guardianIndex = 100;
       })},
      {"GUARDIAN_SHOT guardianIndex -48", Fire([](FirePayload& f) {
         // The accepting table holds the same index -48 under the kind MORTAR. The pair shows that
         // the index counts for guardian shots and not for a mortar.
         f.kind = static_cast<std::int32_t>(FireKind::GUARDIAN_SHOT);
         f.guardianIndex = -48;
       })},
      {"FIRE damage NaN", Fire([](FirePayload& f) { f.damage = kNaN; })},
      {"FIRE damage negative", Fire([](FirePayload& f) { f.damage = -5.0f; })},
      {"FIRE origin 1e38", Fire([](FirePayload& f) { f.origin.x = 1e38f; })},
      {"MORTAR_AIM warningTime NaN",
       Record<MortarAimPayload>(T::MORTAR_AIM, [](MortarAimPayload& a) { a.warningTime = kNaN; })},
      {"MORTAR_AIM warningTime -0.5",
       Record<MortarAimPayload>(T::MORTAR_AIM, [](MortarAimPayload& a) { a.warningTime = -0.5f; })},
      {"MORTAR_AIM aimPoint Inf",
       Record<MortarAimPayload>(T::MORTAR_AIM, [](MortarAimPayload& a) { a.aimPoint = glm::vec3(kInf); })},
      {"TORPEDO_STATE rotation NaN",
       Record<TorpedoStatePayload>(T::TORPEDO_STATE, [](TorpedoStatePayload& t) { t.rotation.y = kNaN; })},
      {"TORPEDO_EXPLODE flag 255", WithByte(Bare(T::TORPEDO_EXPLODE), 16, 255)},
      {"CHALICE_TAKEN id -1", Record<ChaliceTakenPayload>(T::CHALICE_TAKEN, [](ChaliceTakenPayload& c) { c.chaliceId = -1; })},
      {"CHALICE_PLACED position NaN",
       Record<ChalicePlacedPayload>(T::CHALICE_PLACED, [](ChalicePlacedPayload& c) { c.position.x = kNaN; })},
      {"CHALICE_COUNT -1", Record<ChaliceCountPayload>(T::CHALICE_COUNT, [](ChaliceCountPayload& c) { c.chaliceCount = -1; })},
      {"CHALICE_COUNT INT_MAX",
       Record<ChaliceCountPayload>(T::CHALICE_COUNT, [](ChaliceCountPayload& c) { c.chaliceCount = INT32_MAX; })},
      {"TRIREME_EVENT paddling 255", WithByte(Bare(T::TRIREME_EVENT), 17, 255)},
      {"FIREWORK velocity -Inf",
       Record<FireworkPayload>(T::FIREWORK, [](FireworkPayload& f) { f.velocity = glm::vec3(-kInf); })},
      {"RAM_DAMAGE targetIndex 4", Record<RamDamagePayload>(T::RAM_DAMAGE, [](RamDamagePayload& r) { r.targetIndex = 4; })},
      {"RAM_DAMAGE damage Inf", Record<RamDamagePayload>(T::RAM_DAMAGE, [](RamDamagePayload& r) { r.damage = kInf; })},
      {"HEALTH maxHealth NaN", Record<HealthPayload>(T::HEALTH, [](HealthPayload& h) { h.maxHealth = kNaN; })},
      {"HEALTH displayedHealth 1e38",
       Record<HealthPayload>(T::HEALTH, [](HealthPayload& h) { h.displayedHealth = 1e38f; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An expectation rather than an assertion, so one accepted row does not hide the rows after
    // it. Any reason will do here, even one about another field.
    EXPECT_FALSE(NetMessageValidator::FindFault(c.message).empty());
  }
}

TEST(NetMessageValidatorTest, RecordsAPeerCanSendPass) {
  using T = NetMessageType;
  // Several rows use -1 as a special value next to a refused neighbour: sequence -1 passes and -2
  // does not, warning time -1 passes and -0.5 does not, lobby count -1 passes and 0 does not. Byte
  // 14 lies between sendTwice at 12 and the payload at 16, and byte 18 follows the lobby's
  // hostLeft flag at 17.
  const Case cases[] = {
      {"a boat state", Boat([](BoatStatePayload&) {})},
      {"sequence INT_MAX (the receiver saturates)", WithHeader(Boat([](BoatStatePayload&) {}), [](NetMessage& m) {
         // INT_MAX has no successor in an int, so a receiver that stores the sequence plus one has
         // to deal with it; the validator does not refuse the record for it.
         m.sequence = INT32_MAX;
       })},
      {"sequence -1 from a fresh table", WithHeader(Boat([](BoatStatePayload&) {}), [](NetMessage& m) {
         m.sequence = -1;
       })},
      {"padding and bytes past the last field are ignored", WithByte(WithByte(Boat([](BoatStatePayload&) {}), 14, 9), 200, 7)},
      {"JOIN request from a machine without an index",
       Record<JoinPayload>(T::JOIN, [](JoinPayload& j) { j.assignedIndex = 0; }, -1)},
      {"START stamped without a sender", Start([](StartPayload&) {})},
      {"a client's LOBBY with player count -1", Lobby([](LobbyPayload& l) { l.playerCount = -1; })},
      {"LOBBY padding 255", WithByte(Lobby([](LobbyPayload&) {}), 18, 255)},
      {"an aim cancelled with -1", Record<MortarAimPayload>(T::MORTAR_AIM, [](MortarAimPayload& a) { a.warningTime = -1.0f; })},
      {"a non-guardian FIRE ignores its guardian index", Fire([](FirePayload& f) { f.guardianIndex = -48; })},
      {"CHALICE_THRESHOLD for no player", Record<ChaliceThresholdPayload>(T::CHALICE_THRESHOLD, [](ChaliceThresholdPayload& c) {
         // -1 means that the record is about no player. It is the one negative index shown to
         // pass; -5 is refused, and so is 4.
         c.playerIndex = -1;
       })},
      {"MATCH_WON", Bare(T::MATCH_WON)},
      {"REMATCH", Bare(T::REMATCH, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing with the empty string makes a failure print the reason the validator gave, which a
    // bare check of empty() would not.
    EXPECT_EQ(NetMessageValidator::FindFault(c.message), "");
  }
}

TEST(NetMessageValidatorTest, TheReasonNamesTheKindAndTheField) {
  // Gear 7 is the sole change to a good record, so the reason has to be about it.
  const std::string fault = NetMessageValidator::FindFault(Boat([](BoatStatePayload& b) { b.gear = 7; }));
  EXPECT_NE(fault.find("BOAT_STATE"), std::string::npos) << fault;
  // The field name and the offending value must stand together in this order. The search leaves
  // the rest of the wording free to change.
  EXPECT_NE(fault.find("gear 7"), std::string::npos) << fault;
}
}  // namespace
