#include "Network/NetKindInfo.h"

namespace {
using T = NetMessageType;
using S = SequenceTable;
// One line a kind, in kind order. MATCH_WON and CHALICE_THRESHOLD go twice: a single lost copy would leave
// the machines disagreeing on the match end or a chalice lead for good, and applying either twice is harmless.
const NetKindInfo kKinds[kNetMessageTypeCount] = {
    {T::JOIN, "JOIN", false, false, S::None, true},
    {T::LOBBY, "LOBBY", false, true, S::Menu, false},
    {T::LEVEL_CURSOR, "LEVEL_CURSOR", false, false, S::Menu, false},
    {T::START, "START", false, false, S::None, true},
    {T::BOAT_STATE, "BOAT_STATE", false, false, S::State, false},
    {T::TORPEDO_STATE, "TORPEDO_STATE", true, true, S::Event, false},
    {T::TORPEDO_EXPLODE, "TORPEDO_EXPLODE", true, true, S::Event, false},
    {T::FIRE, "FIRE", true, true, S::Event, false},
    {T::MORTAR_AIM, "MORTAR_AIM", true, true, S::Event, false},
    {T::CHALICE_TAKEN, "CHALICE_TAKEN", true, true, S::Score, false},
    {T::CHALICE_PLACED, "CHALICE_PLACED", true, true, S::Score, false},
    {T::MATCH_WON, "MATCH_WON", true, true, S::Score, false},
    {T::REMATCH, "REMATCH", false, true, S::None, false},
    {T::CHALICE_THRESHOLD, "CHALICE_THRESHOLD", true, true, S::None, false},
    {T::TRIREME_EVENT, "TRIREME_EVENT", true, true, S::Event, false},
    {T::FIREWORK, "FIREWORK", true, true, S::Event, false},
    {T::CHALICE_COUNT, "CHALICE_COUNT", true, true, S::Score, false},
    {T::RAM_DAMAGE, "RAM_DAMAGE", true, true, S::Event, false},
    {T::HEALTH, "HEALTH", true, false, S::Score, false},
};
}  // namespace

const NetKindInfo* FindNetKind(std::int32_t type) {
  if (type < 1 || type > kNetMessageTypeCount) return nullptr;
  return &kKinds[type - 1];
}
