#pragma once

#include <string>
#include <vector>

#include "Menus/GameMenus.h"

// The main menu, and the shared machinery of every button menu: each frame the highlight eases the buttons,
// A or Enter acts on the selected one at once, and after the repeat gate B or Escape goes back while Up,
// Down or the left stick step the selection (Up to the next index).
class MainMenu : public GameMenus {
 public:
  // Menu music, menu flags, the six buttons "Quit" to "Multiplayer", opening on "Multiplayer".
  void Initialize() override;
  // The shared frame of the button menus.
  void Update() override;
  // Acts on button m_current; an index without a row does nothing.
  virtual void Select();
  // Eases the selected button towards 1.3 times its size and one full turn about x (450 degrees), every
  // other one back to 1.0 and 90 degrees; missing buttons are skipped.
  virtual void Highlight();
  // The read-only selection view with the buttons' names.
  void Edit() override;

  // Entry i names the object that is button i.
  std::vector<std::string> m_buttons;

 protected:
  // The opening values every button menu shares: menu flags, repeat gate 0.3 s, nothing highlighted.
  void StartButtonMenu(int32_t opening, int32_t last, std::vector<std::string> buttons);
};
