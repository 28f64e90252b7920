#pragma once

#include "Menus/MainMenu.h"

// The quit confirmation: "Quit" ends the program, "Return" (where it opens) goes back to the main menu.
class ConfirmationMenu : public MainMenu {
 public:
  // Buttons "Quit" and "Return", opening on "Return"; back leads to the main menu.
  void Initialize() override;
  // "Quit": the players' ships and cameras go, the window is asked to close, and the main menu follows;
  // "Return": the main menu.
  void Select() override;
};
