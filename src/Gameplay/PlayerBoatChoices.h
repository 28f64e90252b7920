#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The ships chosen in the ship-choice menu, kept across menus and matches so that the level choice and the
// pause menu's restart can build the players from them.
struct PlayerBoatChoices {
  // The single record, made on first use and kept until exit.
  static PlayerBoatChoices& GetInstance();

  // The archetype path of each player's ship, in player order.
  std::vector<std::string> m_paths;
  // The number of players when the choice was made.
  int32_t m_count = 0;
  // In a network game, the level index the host last highlighted in the level choice.
  int32_t m_levelCursor = 0;
};
