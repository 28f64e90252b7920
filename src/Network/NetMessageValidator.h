#pragma once

#include <string>

#include "Network/NetMessage.h"

// The check every received record passes between the socket and any use: the kind is known, the header is
// in range, and every index, id, count, flag and float of the kind's payload is one a peer can mean.
// Padding bytes and the bytes after a kind's last field are ignored.
class NetMessageValidator {
 public:
  // Largest magnitude a received float may have (positions, velocities, directions, damage, health, times).
  static constexpr float kMaxMagnitude = 1.0e6f;
  // Largest chalice id and chalice count a record may name.
  static constexpr int kMaxChaliceId = 1000;
  static constexpr int kMaxChaliceCount = 100;
  // Number of levels and ship types a record may pick from.
  static constexpr int kLevelCount = 6;
  static constexpr int kShipTypeCount = 5;
  // Speed gears of a ship.
  static constexpr int kGearCount = 4;

  // Empty when message may be used; otherwise why it must be dropped, in a few words.
  static std::string FindFault(const NetMessage& message);
};
