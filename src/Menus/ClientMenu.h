#pragma once

#include "Menus/MainMenu.h"

// The menu component of the network lobby scene; the lobby windows drawn over the scene do the work.
class ClientMenu : public MainMenu {
 public:
  // Nothing to set up.
  void Initialize() override {}
  // Nothing each frame.
  void Update() override {}
  // Nothing to act on.
  void Select() override {}
};
