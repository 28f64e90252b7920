#pragma once

#include <string>

#include <glm/vec3.hpp>

// The records gameplay tells the other machines of a network match (chalices, the win, health): each is
// stamped with this machine's player index and score sequence and put on the current peer's outgoing
// queue; in a local match or without a peer nothing is queued.
class MatchRecords {
 public:
  // This machine's own player index, -1 without a peer.
  static int LocalPlayerIndex();
  // "Player" and the local player index; "" without a peer.
  static std::string LocalPlayerName();

  // Each queues one record of its kind, sent twice where the wire format says so.
  static void QueueChaliceTaken(int chaliceId);
  static void QueueChalicePlaced(int chaliceId, const glm::vec3& position);
  static void QueueMatchWon();
  static void QueueChaliceThreshold(bool belowThreshold, int playerIndex);
  static void QueueChaliceCount(int chaliceCount);
  static void QueueHealth(float maxHealth, float displayedHealth);
};
