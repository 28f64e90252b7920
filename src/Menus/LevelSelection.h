#pragma once

#include "Menus/MainMenu.h"

// The level choice: six tiles "Level1" to "Level6" in two rows of three (indices 0 to 2 above, 3 to 5
// below); left and right walk all six with wrap-around, up and down change rows. A pick turns the recorded
// ship choices into the match's players and loads that level.
class LevelSelection : public MainMenu {
 public:
  // The match level of each tile, by index.
  static const char* LevelScene(int32_t index);
  // True when the level of tile index is there to be played ("data/scenes/" holds its file).
  static bool LevelExists(int32_t index);

  // Menu flags, the six tiles, opening on "Level1", and the default cameras.
  void Initialize() override;
  // Highlight, pick, repeat gate, back to the ship choice, then the moves; in a network game the host sends
  // its highlight to the clients every frame past the repeat gate and a client's highlight follows it.
  void Update() override;
  // Local game: the players from the ship choice and the change to the level of tile m_current; network
  // host: the level recorded for the network start and the change to it; network client: nothing. A level
  // whose file is not there yet is reported and refused: nothing changes.
  void Select() override;
  // Lights the tile m_current with the shader "texture" and 0.1 more scale; the one lit before goes back
  // to "light" and its size.
  void Highlight() override;

 private:
  // Refuses a tile whose level is not there: the report and the back sound.
  static void Refuse(int32_t index);
};
