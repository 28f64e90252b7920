#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A short memory of the records applied even when they arrive out of order: each record is known by its kind,
// its sender and its sequence number, and a copy of one already remembered is told apart from a new one. Only
// the last kCapacity records are kept; copies of a record arrive within a few frames of each other.
class NetRecentRecords {
 public:
  static constexpr std::size_t kCapacity = 256;

  // True when no record of that kind, sender and number is remembered, which it then is (the oldest one is
  // forgotten once the memory is full); false for a copy of a remembered one.
  bool Remember(std::int32_t type, std::int32_t sender, std::int32_t sequence);

 private:
  struct Key {
    std::int32_t type = 0;
    std::int32_t sender = -1;
    std::int32_t sequence = -1;
  };
  std::array<Key, kCapacity> m_keys{};
  std::size_t m_count = 0;
  std::size_t m_next = 0;
};
