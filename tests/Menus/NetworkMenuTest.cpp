#include "Menus/NetworkMenu.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/MenuFixture.h"

namespace {
using NetworkMenuTest = MenuTest;

TEST_F(NetworkMenuTest, HostAndJoinRecordTheRoleAndStayInALocalGameUntilLanPlayIsThere) {
  struct Case {
    const char* name;
    int index;
  };
  for (const Case& c : {Case{"HostGame", 0}, Case{"JoinGame", 1}}) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto* menu = MakeMenu<NetworkMenu>("NetworkMenu", {"HostGame", "JoinGame"});
    EXPECT_TRUE(menu->m_backToMain);
    GameManager::GetInstance().m_networkRole = 7;
    menu->m_current = c.index;
    menu->Select();
    EXPECT_EQ(GameManager::GetInstance().m_networkRole, c.index);
    EXPECT_TRUE(GameManager::GetInstance().m_localGame);
    EXPECT_TRUE(log.Contains("LAN play is not there yet", LogLevel::Warn));
    EXPECT_EQ(Requested(), "NetworkMenu.json");
    Scene::GetInstance().DestroySpaces();
  }
}
}  // namespace
