/*
 * Finds a record's sender among the GameManager's players and words the log line for a record that
 * is ignored. A lookup step that finds nothing ends the search with null.
 */
#include "Network/RemoteSender.h"

#include "Composition/Scene.h"
#include "Gameplay/GameManager.h"
#include "Network/BaseNetwork.h"
#include "Network/NetDropLog.h"
#include "Network/NetKindInfo.h"

GameObject* RemoteSender::Ship(const NetMessage& message, const BaseNetwork& peer) {
  const std::string& playerName = peer.PlayerName(message.sender);
  if (playerName.empty()) return nullptr;
  const PlayerInfo* player = GameManager::GetInstance().FindPlayer(playerName);
  return player ? player->m_boat : nullptr;
}

Space* RemoteSender::LevelSpace() { return Scene::GetInstance().FindSpace("level"); }

void RemoteSender::Ignore(const NetMessage& message, const std::string& why) {
  const NetKindInfo* kind = FindNetKind(message.type);
  // A kind without an entry is named by its number, as in "record of kind 99".
  const std::string what = kind ? kind->name : "record of kind " + std::to_string(message.type.Get());
  NetDropLog::Report("a received record", what + " from player " + std::to_string(message.sender.Get()) + ": " + why);
}
