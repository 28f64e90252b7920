/*
 * Puts the other machines' ships and the arena chalices into a network match. Both methods turn
 * plain numbers, a ship type or a chalice total, into an archetype or layout points and leave the
 * creation to GameManager; a number that fits nothing makes nothing.
 */
#include <string>
#include <vector>

#include "Core/Log.h"
#include "Gameplay/GameManager.h"
#include "Network/NetworkManager.h"

const std::array<const char*, 5> NetworkManager::kRemoteShipArchetypes = {
    "data/archetypes/PhantomGalleonNetworking.json", "data/archetypes/FrigateNetworking.json",
    "data/archetypes/GalleonNetworking.json", "data/archetypes/TrirremeNetworking.json",
    "data/archetypes/JunkNetworking.json"};

void NetworkManager::SpawnRemotePlayer(int playerIndex) {
  const std::string what = "Remote player " + std::to_string(playerIndex) + ": ";
  if (playerIndex < 0 || playerIndex >= kNetMaxPlayers) {
    Log::CoreWarn(what + "not a player index of 0 to 3; no ship is made");
    return;
  }
  const BaseNetwork* peer = CurrentPeer();
  // Without a peer this is -1, which no index that passed the range check can equal.
  const int ownIndex = peer ? peer->m_ownIndex : -1;
  if (playerIndex == ownIndex) {
    Log::CoreWarn(what + "that is this machine's own player; no mirrored ship is made");
    return;
  }
  GameManager& match = GameManager::GetInstance();
  const std::string playerName = "Player" + std::to_string(playerIndex);
  // A player record without a ship does not stop the spawn; it is replaced below.
  if (const PlayerInfo* existing = match.FindPlayer(playerName); existing && existing->m_boat) {
    Log::CoreWarn(what + "its ship is already here; no second one is made");
    return;
  }
  // With the initial types, player 1 has type 1 and gets FrigateNetworking.json.
  const int shipType = GetInstance().m_shipTypes[static_cast<size_t>(playerIndex)];
  if (shipType < 0 || shipType >= static_cast<int>(kRemoteShipArchetypes.size())) {
    Log::CoreWarn(what + "ship type " + std::to_string(shipType) + " is not one of 0 to 4; no ship is made");
    return;
  }
  PlayerInfo record;
  record.m_boatArchetype = kRemoteShipArchetypes[static_cast<size_t>(shipType)];
  record.m_chaliceCount = 1;
  // The record is filed first because the setup call is given only the player's name, not the
  // archetype.
  match.SetPlayer(playerName, record);
  match.SetupNetworkPlayer(playerName, ownIndex);
}

void NetworkManager::SpawnChalices() {
  GameManager& match = GameManager::GetInstance();
  std::vector<glm::vec3> points;
  // The totals fit one chalice per player plus those in the arena: 2 + 3 = 5, 3 + 4 = 7, 4 + 5 =
  // 9.
  switch (match.m_totalChalices) {
    case 5: points.assign(match.m_chaliceLayout2.begin(), match.m_chaliceLayout2.end()); break;
    case 7: points.assign(match.m_chaliceLayout3.begin(), match.m_chaliceLayout3.end()); break;
    case 9: points.assign(match.m_chaliceLayout4.begin(), match.m_chaliceLayout4.end()); break;
    default: return;
  }
  match.SpawnArenaChalices(points);
}
