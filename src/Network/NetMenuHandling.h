#pragma once

#include "Network/NetMessage.h"

class BaseNetwork;

// What the records of the join, the lobby, the menus and the match start and restart do on this machine. Each
// is called by the record handler after the kind's checks and sequence rule; none sends anything. Scene
// changes are requested, so they happen at the start of the next frame, never under the caller.
class NetMenuHandling {
 public:
  // The scenes the menu records lead to.
  static constexpr const char* kShipChoiceScene = "PlayerTypeMenu.json";
  static constexpr const char* kLevelChoiceScene = "LevelSelectionMenu.json";

  // JOIN: a peer without its place in the game takes the assigned index (1 to 3); any other peer, a connected
  // client included, keeps its own.
  static void Join(const NetMessage& message, BaseNetwork& peer);
  // LOBBY: the confirmations in the ship-choice scene (all of them from the host, only the sender's own from
  // a client, never this machine's own), the host's move to the ship choice, the sender's ship choice, and
  // the host leaving the lobby, which ends the session.
  static void Lobby(const NetMessage& message, BaseNetwork& peer);
  // LEVEL_CURSOR from the host: into the level choice, or there the cursor the host's level choice shows.
  static void LevelCursor(const NetMessage& message, BaseNetwork& peer);
  // START on a client: in game, its ship code, the player count, the chalice total and the chosen level.
  static void Start(const NetMessage& message, BaseNetwork& peer);
  // REMATCH from the host: the match players' viewports and cameras, back into the menus, the peer reset
  // (so a second copy finds it out of the match), and the ship choice.
  static void Rematch(const NetMessage& message, BaseNetwork& peer);
};
