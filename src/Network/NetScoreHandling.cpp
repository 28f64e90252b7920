/*
 * Applies received chalice, match result and health records to the local game. HandleMessage calls
 * these methods after its checks, so indices and numbers are already in range, but the chalice,
 * player or ship a record refers to may be missing here, and then the record changes nothing.
 */
#include "Network/NetScoreHandling.h"

#include <string>

#include "Composition/GameObject.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/GameManager.h"
#include "Network/BaseNetwork.h"
#include "Network/NetPayloads.h"
#include "Network/RemoteSender.h"

namespace {
// Moves the arena chalice of that id; false when the level holds none.
bool MoveChalice(const NetMessage& message, int chaliceId, const glm::vec3& position) {
  Space* level = RemoteSender::LevelSpace();
  GameObject* chalice = level ? level->FindObjectByChaliceId(chaliceId) : nullptr;
  Transform* transform = chalice ? chalice->GetComponent<Transform>() : nullptr;
  // One test covers a missing level, chalice or Transform.
  if (!transform) {
    RemoteSender::Ignore(message, "the level has no chalice of id " + std::to_string(chaliceId));
    return false;
  }
  transform->SetPosition(position);
  return true;
}
}  // namespace

// A taken chalice is moved to the parking height rather than removed, so ChalicePlaced can find it
// again by its id.
void NetScoreHandling::ChaliceTaken(const NetMessage& message, BaseNetwork&) {
  MoveChalice(message, ReadPayload<ChaliceTakenPayload>(message).chaliceId, glm::vec3(0.0f, Chalice::kParkedY, 0.0f));
}

void NetScoreHandling::ChalicePlaced(const NetMessage& message, BaseNetwork&) {
  const auto placed = ReadPayload<ChalicePlacedPayload>(message);
  MoveChalice(message, placed.chaliceId, placed.position);
}

void NetScoreHandling::MatchWon(const NetMessage& message, BaseNetwork& peer) {
  GameManager& match = GameManager::GetInstance();
  // Every copy of the record, and of the same news from another machine, finds the match already over.
  if (match.m_matchOver) return;
  // The sender of the first record becomes the winner; m_matchOver keeps later ones from replacing
  // the name.
  match.m_matchOver = true;
  match.m_matchRunning = false;
  match.m_winnerName = peer.PlayerName(message.sender);
}

void NetScoreHandling::ChaliceThreshold(const NetMessage& message, BaseNetwork& peer) {
  const auto threshold = ReadPayload<ChaliceThresholdPayload>(message);
  if (threshold.playerIndex == -1) return;
  GameManager& match = GameManager::GetInstance();
  PlayerInfo* player = match.FindPlayer(peer.PlayerName(threshold.playerIndex));
  if (!player) {
    RemoteSender::Ignore(message, "player " + std::to_string(threshold.playerIndex.Get()) + " is not in the match");
    return;
  }
  const int winning = Chalice::WinningCount(match.m_totalChalices);
  // The record tells only on which side of the winning count the player is. With a winning count
  // of 5, reaching it sets 5, falling below turns 5 into 4, and a count of 3 stays 3.
  if (!threshold.belowThreshold)
    player->m_chaliceCount = winning;
  else if (player->m_chaliceCount == winning)
    player->m_chaliceCount = winning - 1;
}

void NetScoreHandling::ChaliceCount(const NetMessage& message, BaseNetwork& peer) {
  BoatStats* stats = RemoteSender::Required<BoatStats>(message, peer, "ship");
  if (!stats) return;
  stats->SetChaliceCount(ReadPayload<ChaliceCountPayload>(message).chaliceCount);
}

void NetScoreHandling::Health(const NetMessage& message, BaseNetwork& peer) {
  BoatStats* stats = RemoteSender::Component<BoatStats>(message, peer);
  // A ship that is no longer alive keeps its last values, so a late record cannot refill its bar.
  if (!stats || !stats->m_alive) return;
  const auto health = ReadPayload<HealthPayload>(message);
  stats->m_maxHealth = health.maxHealth;
  stats->m_displayedHealth = health.displayedHealth;
}
