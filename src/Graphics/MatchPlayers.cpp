/*
 * Keeps one shared player record, made on first use, and searches it by follow camera.
 */
#include "Graphics/MatchPlayers.h"

MatchPlayers& MatchPlayers::Current() {
  static MatchPlayers record;
  return record;
}

const MatchPlayer* MatchPlayers::FindPlayerByCamera(const Camera* camera) const {
  // Otherwise null would match a player without a follow camera.
  if (!camera) return nullptr;
  for (const MatchPlayer& player : players)
    if (player.followCamera.get() == camera) return &player;
  return nullptr;
}
