#include "Menus/NetworkMenu.h"

#include "Gameplay/GameManager.h"
#include "Network/NetworkManager.h"

void NetworkMenu::Initialize() {
  StartButtonMenu(0, 1, {"HostGame", "JoinGame"});
  m_backToMain = true;
}

void NetworkMenu::Select() {
  GameManager& match = GameManager::GetInstance();
  if (m_current == 0) {
    // Hosting starts at once: the lobby scene makes the host.
    match.m_networkRole = 0;
    match.m_localGame = false;
  } else if (m_current == 1) {
    // Joining starts once the join window has the host's address.
    match.m_networkRole = 1;
    NetworkManager::GetInstance().m_joining = true;
  } else {
    return;
  }
  ChangeScene("ClientMenu.json");
}
