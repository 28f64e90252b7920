#pragma once

#include <functional>

#include "Network/DatagramEndpoint.h"
#include "Network/NetMessage.h"

// Tells whether a datagram's source belongs to the game; others are ignored.
using NetSourceFilter = std::function<bool(const NetAddress&)>;

// Polls endpoint for one record for up to timeoutMicroseconds (a busy wait on the main thread) and returns
// it, with its source in from; the empty record when nothing usable came in time. A datagram shorter than a
// record, one from a source the filter refuses (no filter: every source) and one that fails validation are
// dropped with a log line and the poll goes on; a longer one ends the poll. A datagram that arrives complete
// is delivered even when the time-out ran out during that poll. A connection reset ends the session when
// the current peer is in a match (after its update) and yields the empty record. from is written only
// when a record is returned.
NetMessage ReceiveNetMessage(DatagramEndpoint& endpoint, NetAddress& from, int timeoutMicroseconds,
                             const NetSourceFilter& isGameSource = {});

// Sends the record as one 216-byte datagram to destination. True when it went or the send would block (the
// record is then lost); false on any failure. A connection reset ends the session when the current peer is
// in a match (after its update).
bool SendNetMessage(DatagramEndpoint& endpoint, const NetAddress& destination, const NetMessage& message);

// SendNetMessage, then the same bytes once more right after a successful first send when the record's
// sendTwice is set. True when the first send succeeded.
bool SendNetMessageAsFlagged(DatagramEndpoint& endpoint, const NetAddress& destination, const NetMessage& message);
