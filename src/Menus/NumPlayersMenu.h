#pragma once

#include "Menus/MainMenu.h"

// The number of players of a local game: "4", "3" or "2" (where it opens), then the ship choice.
class NumPlayersMenu : public MainMenu {
 public:
  // Buttons "4", "3", "2", opening on "2"; back leads to the main menu.
  void Initialize() override;
  // Sets the player count, the split screen and the default cameras, then goes to the ship choice.
  void Select() override;
};
