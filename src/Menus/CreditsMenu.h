#pragma once

#include "Menus/MainMenu.h"

// The credits page: its set-up is the main menu's; B or Escape goes back at once, from its first frame.
class CreditsMenu : public MainMenu {
 public:
  // Only the way back: one player, the back sound, the main menu.
  void Update() override;
};
