#include "Menus/NumPlayersMenu.h"

void NumPlayersMenu::Initialize() {
  StartButtonMenu(2, 2, {"4", "3", "2"});
  m_backToMain = true;
}

void NumPlayersMenu::Select() {
  if (m_current < 0 || m_current > 2) return;
  // Button 0 is "4": the count falls as the index rises.
  SetUpPlayers(4 - m_current);
  ChangeScene("PlayerTypeMenu.json");
}
