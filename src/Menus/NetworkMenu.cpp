#include "Menus/NetworkMenu.h"

#include "Core/Log.h"
#include "Gameplay/GameManager.h"

void NetworkMenu::Initialize() {
  StartButtonMenu(0, 1, {"HostGame", "JoinGame"});
  m_backToMain = true;
}

void NetworkMenu::Select() {
  if (m_current < 0 || m_current > 1) return;
  GameManager::GetInstance().m_networkRole = m_current;  // 0 host, 1 client
  Log::ClientWarn(std::string(m_current == 0 ? "Hosting" : "Joining") +
                  " a LAN game: LAN play is not there yet; the network menu stays");
  ChangeScene("NetworkMenu.json");
}
