#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

// The gameplay records a network match tells the other machines (chalices, the win, health), handed to one
// sink that the network installs while a peer runs; with no sink (a local match) a record goes nowhere.
class MatchRecords {
 public:
  enum class Kind { ChaliceTaken, ChalicePlaced, MatchWon, ChaliceThreshold, ChaliceCount, Health };

  // One record with the fields its kind uses.
  struct Record {
    Kind kind = Kind::MatchWon;
    // Queued twice on the wire.
    bool sendTwice = false;
    int chaliceId = 0;
    int chaliceCount = 0;
    glm::vec3 position{0.0f};
    bool belowThreshold = false;
    int playerIndex = -1;
    float maxHealth = 0.0f;
    float displayedHealth = 0.0f;
  };
  using Sink = std::function<void(const Record&)>;

  // The network's queue for records and this machine's own player index; an empty sink and -1 when no peer
  // runs.
  static void Connect(Sink sink, int localPlayerIndex);
  static void Disconnect();
  // This machine's own player index, -1 without a peer.
  static int LocalPlayerIndex();
  // "Player" and the local player index; "" without a peer.
  static std::string LocalPlayerName();

  // Each queues one record of its kind (sendTwice as the wire format wants it); nothing without a sink.
  static void QueueChaliceTaken(int chaliceId);
  static void QueueChalicePlaced(int chaliceId, const glm::vec3& position);
  static void QueueMatchWon();
  static void QueueChaliceThreshold(bool belowThreshold, int playerIndex);
  static void QueueChaliceCount(int chaliceCount);
  static void QueueHealth(float maxHealth, float displayedHealth);

 private:
  static void Queue(const Record& record);
};
