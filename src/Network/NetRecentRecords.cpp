/*
 * Keeps record keys in a ring: a linear scan finds copies, and once full, each new key overwrites
 * the oldest slot.
 */
#include "Network/NetRecentRecords.h"

bool NetRecentRecords::Remember(std::int32_t type, std::int32_t sender, std::int32_t sequence) {
  for (std::size_t i = 0; i < m_count; ++i) {
    const Key& key = m_keys[i];
    if (key.type == type && key.sender == sender && key.sequence == sequence) return false;
  }
  m_keys[m_next] = Key{type, sender, sequence};
  m_next = (m_next + 1) % kCapacity;
  if (m_count < kCapacity) ++m_count;
  return true;
}

