#pragma once

#include "Menus/MainMenu.h"

// Host or join a LAN game: "HostGame" (where it opens) or "JoinGame".
class NetworkMenu : public MainMenu {
 public:
  // Buttons "HostGame" and "JoinGame"; back leads to the main menu.
  void Initialize() override;
  // "HostGame": a network game hosted by this machine; "JoinGame": joining one (the address is asked for in
  // the lobby window); both go to the lobby scene "ClientMenu.json".
  void Select() override;
};
