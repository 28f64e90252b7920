#pragma once

#include <cstdint>

#include "Network/NetMessage.h"

// Which of a peer's four sequence tables numbers a kind; None: the builder writes sequence 0.
enum class SequenceTable { None, Menu, Event, State, Score };

// How one kind of record is made and sent.
struct NetKindInfo {
  NetMessageType type;
  const char* name;
  // Put on the sending peer's outgoing queue (else sent directly by the code that builds it).
  bool queued;
  // Every transmission is made twice.
  bool sendTwice;
  // The table its builder stamps from.
  SequenceTable stamp;
  // Made before the sender has a player index: sender -1.
  bool anonymous;
};

// The description of a kind 1..19; null for 0 and for numbers outside the known kinds.
const NetKindInfo* FindNetKind(std::int32_t type);
