#pragma once

#include "Network/NetMessage.h"

class BaseNetwork;

// What the records of the score do on this machine: chalices taken and dropped, the other players' chalice
// counts and life bars, the winning threshold and the end of the match. Each is called by the record handler
// after the kind's checks and sequence rule.
class NetScoreHandling {
 public:
  // CHALICE_TAKEN: the arena chalice of that id parked below the sea.
  static void ChaliceTaken(const NetMessage& message, BaseNetwork& peer);
  // CHALICE_PLACED: the chalice of that id put where the sender's ship dropped it.
  static void ChalicePlaced(const NetMessage& message, BaseNetwork& peer);
  // MATCH_WON: the match ends with the sender as the winner; once over, it stays as it ended.
  static void MatchWon(const NetMessage& message, BaseNetwork& peer);
  // CHALICE_THRESHOLD: the named player's count set to the winning number, or one below it when it fell back.
  static void ChaliceThreshold(const NetMessage& message, BaseNetwork& peer);
  // CHALICE_COUNT: the chalices the sender's ship shows.
  static void ChaliceCount(const NetMessage& message, BaseNetwork& peer);
  // HEALTH: the sender's life bar values, while its ship is afloat here.
  static void Health(const NetMessage& message, BaseNetwork& peer);
};
