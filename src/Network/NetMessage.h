#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Network/WireFields.h"

// The kinds of network record; 0 marks the empty record.
enum class NetMessageType : std::int32_t {
  EMPTY = 0,
  JOIN = 1,
  LOBBY = 2,
  LEVEL_CURSOR = 3,
  START = 4,
  BOAT_STATE = 5,
  TORPEDO_STATE = 6,
  TORPEDO_EXPLODE = 7,
  FIRE = 8,
  MORTAR_AIM = 9,
  CHALICE_TAKEN = 10,
  CHALICE_PLACED = 11,
  MATCH_WON = 12,
  REMATCH = 13,
  CHALICE_THRESHOLD = 14,
  TRIREME_EVENT = 15,
  FIREWORK = 16,
  CHALICE_COUNT = 17,
  RAM_DAMAGE = 18,
  HEALTH = 19,
};

// What a FIRE record shot.
enum class FireKind : std::int32_t { MORTAR = 0, BROADSIDE = 1, GUARDIAN_SHOT = 2, TURRET_SHOT = 3, TORPEDO_LAUNCH = 4 };

// Size of one record, which is also the size of the one datagram that carries it.
constexpr std::size_t kNetMessageSize = 216;
// Where the kind's payload starts and how long it is.
constexpr std::size_t kNetPayloadOffset = 16;
constexpr std::size_t kNetPayloadSize = 200;
// Highest kind number.
constexpr std::int32_t kNetMessageTypeCount = 19;
// Players a network game holds (player indices 0..3).
constexpr int kNetMaxPlayers = 4;

// One network record, byte for byte as it travels: a 16-byte header and a 200-byte payload whose layout
// depends on the kind (NetPayloads.h). A default record is the empty record.
struct NetMessage {
  WireInt32 type{0};
  WireInt32 sequence{-1};
  WireInt32 sender{-1};
  WireFlag sendTwice;
  std::uint8_t padding[3]{};
  std::uint8_t payload[kNetPayloadSize]{};

  // The empty record: kind 0, sequence -1, sender -1, nothing else set.
  static NetMessage Empty() { return NetMessage(); }
  // The record the 216 bytes spell out; no value is checked (ValidateNetMessage does that).
  static NetMessage FromBytes(const std::uint8_t* bytes);
  // The record's 216 bytes.
  std::array<std::uint8_t, kNetMessageSize> ToBytes() const;
  // The kind, as its enumeration (may lie outside the known kinds in a received record).
  NetMessageType Kind() const { return static_cast<NetMessageType>(type.Get()); }
  // True for the empty record's kind.
  bool IsEmpty() const { return type.Get() == 0; }
};

static_assert(sizeof(NetMessage) == kNetMessageSize, "the record is exactly one 216-byte datagram");
static_assert(alignof(NetMessage) == 1, "every field is unaligned bytes, so the compiler adds no padding");
static_assert(std::is_trivially_copyable<NetMessage>::value, "records are plain bytes copied whole");
static_assert(offsetof(NetMessage, type) == 0 && offsetof(NetMessage, sequence) == 4 &&
                  offsetof(NetMessage, sender) == 8 && offsetof(NetMessage, sendTwice) == 12 &&
                  offsetof(NetMessage, padding) == 13 && offsetof(NetMessage, payload) == kNetPayloadOffset,
              "header offsets of the wire format");

// Copies payload into the record's payload bytes (the rest of the payload keeps what it held).
template <typename Payload>
void WritePayload(NetMessage& message, const Payload& payload) {
  static_assert(alignof(Payload) == 1 && std::is_trivially_copyable<Payload>::value, "a payload is wire fields");
  static_assert(sizeof(Payload) <= kNetPayloadSize, "a payload fits the record");
  std::memcpy(message.payload, &payload, sizeof(Payload));
}

// The kind's payload fields as the record holds them.
template <typename Payload>
Payload ReadPayload(const NetMessage& message) {
  static_assert(alignof(Payload) == 1 && std::is_trivially_copyable<Payload>::value, "a payload is wire fields");
  static_assert(sizeof(Payload) <= kNetPayloadSize, "a payload fits the record");
  Payload payload;
  std::memcpy(&payload, message.payload, sizeof(Payload));
  return payload;
}
