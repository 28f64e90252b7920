/*
 * Selects each button of the network menu directly, without input, and checks the role, the two
 * flags and the requested state it leaves behind.
 */
#include "Menus/NetworkMenu.h"

#include <gtest/gtest.h>

#include "Network/NetworkManager.h"
#include "support/MenuFixture.h"

namespace {
using NetworkMenuTest = MenuTest;

TEST_F(NetworkMenuTest, HostLeavesTheLocalGameAtOnceAndJoinWaitsForTheAddressBothInTheLobby) {
  struct Case {
    const char* name;
    int index;
    bool localGameAfter;
    bool joiningAfter;
  };
  for (const Case& c : {Case{"HostGame", 0, false, false}, Case{"JoinGame", 1, true, true}}) {
    SCOPED_TRACE(c.name);
    auto* menu = MakeMenu<NetworkMenu>("NetworkMenu", {"HostGame", "JoinGame"});
    EXPECT_TRUE(menu->m_backToMain);
    // 7 is neither button's index, so the check after Select passes only if the role was written.
    GameManager::GetInstance().m_networkRole = 7;
    menu->m_current = c.index;
    menu->Select();
    EXPECT_EQ(GameManager::GetInstance().m_networkRole, c.index);
    EXPECT_EQ(GameManager::GetInstance().m_localGame, c.localGameAfter);
    EXPECT_EQ(NetworkManager::GetInstance().m_joining, c.joiningAfter);
    EXPECT_EQ(Requested(), "ClientMenu.json");
    // Both singletons outlive the iteration: HostGame leaves m_localGame false, while JoinGame
    // expects it true.
    GameManager::GetInstance().m_localGame = true;
    NetworkManager::GetInstance().m_joining = false;
    Scene::GetInstance().DestroySpaces();
  }
}
}  // namespace
