/*
 * Builds records of match events and queues them for the network. Most public functions here fill
 * a payload and pass it to Queue, which has MakeRecord stamp kind, sender and sequence; a won
 * match has no payload and goes to the network queue directly. Without a current peer nothing is
 * queued, so callers need not check for one.
 */
#include "Gameplay/MatchRecords.h"

#include "Network/BaseNetwork.h"
#include "Network/NetMessage.h"
#include "Network/NetPayloads.h"
#include "Network/NetworkManager.h"

namespace {
// A record of that kind from this machine's player; score records take their number from its score entry.
NetMessage MakeRecord(NetMessageType kind, bool sendTwice, bool scoreNumbered) {
  NetMessage message;
  BaseNetwork* peer = NetworkManager::CurrentPeer();
  message.type = static_cast<std::int32_t>(kind);
  message.sender = MatchRecords::LocalPlayerIndex();
  // A record outside the score numbering carries 0 and takes no number from the peer.
  message.sequence = scoreNumbered && peer ? peer->TakeSequence(SequenceTable::Score) : 0;
  message.sendTwice = sendTwice;
  return message;
}

template <typename Payload>
void Queue(NetMessageType kind, bool sendTwice, bool scoreNumbered, const Payload& payload) {
  // Checked before MakeRecord, which would otherwise build a record with sender -1.
  if (!NetworkManager::CurrentPeer()) return;
  NetMessage message = MakeRecord(kind, sendTwice, scoreNumbered);
  WritePayload(message, payload);
  NetworkManager::QueueMessage(message);
}
}  // namespace

int MatchRecords::LocalPlayerIndex() {
  const BaseNetwork* peer = NetworkManager::CurrentPeer();
  return peer ? peer->m_ownIndex : -1;
}

// Index 2 gives "Player2"; without a peer the name is empty.
std::string MatchRecords::LocalPlayerName() {
  const int index = LocalPlayerIndex();
  return index < 0 ? std::string() : "Player" + std::to_string(index);
}

void MatchRecords::QueueChaliceTaken(int chaliceId) {
  ChaliceTakenPayload payload;
  payload.chaliceId = chaliceId;
  Queue(NetMessageType::CHALICE_TAKEN, true, true, payload);
}

void MatchRecords::QueueChalicePlaced(int chaliceId, const glm::vec3& position) {
  ChalicePlacedPayload payload;
  payload.chaliceId = chaliceId;
  payload.position = position;
  Queue(NetMessageType::CHALICE_PLACED, true, true, payload);
}

void MatchRecords::QueueMatchWon() {
  // Repeats the check in Queue, which this record bypasses.
  if (!NetworkManager::CurrentPeer()) return;
  NetworkManager::QueueMessage(MakeRecord(NetMessageType::MATCH_WON, false, true));
}

// The payload has a player index of its own, because the sender field holds this machine's player
// whoever the threshold concerns. It is the one record here without a score number.
void MatchRecords::QueueChaliceThreshold(bool belowThreshold, int playerIndex) {
  ChaliceThresholdPayload payload;
  payload.belowThreshold = belowThreshold;
  payload.playerIndex = playerIndex;
  Queue(NetMessageType::CHALICE_THRESHOLD, false, false, payload);
}

void MatchRecords::QueueChaliceCount(int chaliceCount) {
  ChaliceCountPayload payload;
  payload.chaliceCount = chaliceCount;
  Queue(NetMessageType::CHALICE_COUNT, true, true, payload);
}

void MatchRecords::QueueHealth(float maxHealth, float displayedHealth) {
  HealthPayload payload;
  payload.maxHealth = maxHealth;
  payload.displayedHealth = displayedHealth;
  Queue(NetMessageType::HEALTH, false, true, payload);
}
