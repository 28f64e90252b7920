#include "Gameplay/MatchRecords.h"

#include <utility>

namespace {
struct Connection {
  MatchRecords::Sink sink;
  int localPlayerIndex = -1;
};

Connection& Current() {
  static Connection connection;
  return connection;
}
}  // namespace

void MatchRecords::Connect(Sink sink, int localPlayerIndex) {
  Current().sink = std::move(sink);
  Current().localPlayerIndex = localPlayerIndex;
}

void MatchRecords::Disconnect() { Connect({}, -1); }

int MatchRecords::LocalPlayerIndex() { return Current().localPlayerIndex; }

std::string MatchRecords::LocalPlayerName() {
  const int index = LocalPlayerIndex();
  return index < 0 ? std::string() : "Player" + std::to_string(index);
}

void MatchRecords::Queue(const Record& record) {
  if (Current().sink) Current().sink(record);
}

void MatchRecords::QueueChaliceTaken(int chaliceId) {
  Record record;
  record.kind = Kind::ChaliceTaken;
  record.sendTwice = true;
  record.chaliceId = chaliceId;
  Queue(record);
}

void MatchRecords::QueueChalicePlaced(int chaliceId, const glm::vec3& position) {
  Record record;
  record.kind = Kind::ChalicePlaced;
  record.sendTwice = true;
  record.chaliceId = chaliceId;
  record.position = position;
  Queue(record);
}

void MatchRecords::QueueMatchWon() {
  Record record;
  record.kind = Kind::MatchWon;
  Queue(record);
}

void MatchRecords::QueueChaliceThreshold(bool belowThreshold, int playerIndex) {
  Record record;
  record.kind = Kind::ChaliceThreshold;
  record.belowThreshold = belowThreshold;
  record.playerIndex = playerIndex;
  Queue(record);
}

void MatchRecords::QueueChaliceCount(int chaliceCount) {
  Record record;
  record.kind = Kind::ChaliceCount;
  record.sendTwice = true;
  record.chaliceCount = chaliceCount;
  Queue(record);
}

void MatchRecords::QueueHealth(float maxHealth, float displayedHealth) {
  Record record;
  record.kind = Kind::Health;
  record.maxHealth = maxHealth;
  record.displayedHealth = displayedHealth;
  Queue(record);
}
