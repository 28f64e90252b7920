#pragma once

#include "Menus/MainMenu.h"

// Host or join a LAN game: "HostGame" (where it opens) or "JoinGame".
class NetworkMenu : public MainMenu {
 public:
  // Buttons "HostGame" and "JoinGame"; back leads to the main menu.
  void Initialize() override;
  // Records the network role. LAN play is not in this build yet: the menu says so in the log and stays,
  // and the game stays local.
  void Select() override;
};
