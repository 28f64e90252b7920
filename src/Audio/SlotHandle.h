#pragma once

#include <cstdint>

// A holder's claim on one ChannelSlot of the AudioManager. The claim lapses when the slot goes back to the free
// list (stopped or reclaimed), so a stale handle never reaches the slot's next user.
struct SlotHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no slot

  // True for a handle that was given out (it may have lapsed).
  explicit operator bool() const { return generation != 0; }
  // The same claim.
  bool operator==(const SlotHandle& other) const { return index == other.index && generation == other.generation; }
  bool operator!=(const SlotHandle& other) const { return !(*this == other); }
};
