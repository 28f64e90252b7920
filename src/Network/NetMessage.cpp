#include "Network/NetMessage.h"

#include <cstring>

// The record is made of unaligned byte fields only (asserted in the header), so its object bytes are
// exactly the wire bytes.
NetMessage NetMessage::FromBytes(const std::uint8_t* bytes) {
  NetMessage message;
  std::memcpy(&message, bytes, kNetMessageSize);
  return message;
}

std::array<std::uint8_t, kNetMessageSize> NetMessage::ToBytes() const {
  std::array<std::uint8_t, kNetMessageSize> bytes;
  std::memcpy(bytes.data(), this, kNetMessageSize);
  return bytes;
}
