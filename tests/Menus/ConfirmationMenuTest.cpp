/*
 * Checks both ways out of the quit confirmation by setting m_current, calling Select directly and
 * reading the requested scene. Both buttons lead to MainMenu.json, so the request alone cannot
 * tell them apart. Quitting is recognised by its side effects instead: which ships lose their
 * alive flag and which cameras leave the renderer's list.
 */
#include "Menus/ConfirmationMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Graphics/Camera.h"
#include "Graphics/Renderer.h"
#include "support/MenuFixture.h"

namespace {
using ConfirmationMenuTest = MenuTest;

// Compares shared_ptr identity, so it finds the very camera that was registered.
bool Listed(const std::shared_ptr<Camera>& camera) {
  const auto& cameras = Renderer::GetInstance().cameras;
  return std::find(cameras.begin(), cameras.end(), camera) != cameras.end();
}

TEST_F(ConfirmationMenuTest, OpensOnReturnWhichGoesBackToTheMainMenu) {
  auto* menu = MakeMenu<ConfirmationMenu>("ConfirmationMenu", {"Quit", "Return"});
  EXPECT_EQ(menu->m_current, 1);
  menu->Select();
  EXPECT_EQ(Requested(), "MainMenu.json");
}

TEST_F(ConfirmationMenuTest, QuitTakesThePlayersShipsAndCamerasAwayAndThenTheMainMenu) {
  auto* menu = MakeMenu<ConfirmationMenu>("ConfirmationMenu", {"Quit", "Return"});
  Space* level = Scene::GetInstance().FindSpace("level");
  GameObject* ship = MakeObject("Player1", level);
  // This object shares the Space with the ship but has no SetPlayer record, which shows that
  // quitting does not clear the whole level.
  GameObject* bystander = MakeObject("Player4", level);
  PlayerInfo player;
  player.m_followCamera = std::make_shared<Camera>();
  player.m_cinematicCamera = std::make_shared<Camera>();
  Renderer::GetInstance().cameras.push_back(player.m_followCamera);
  Renderer::GetInstance().cameras.push_back(player.m_cinematicCamera);
  // The local player keeps its own shared_ptrs to both cameras, so they can still be looked up
  // after the quit.
  GameManager::GetInstance().SetPlayer("Player1", player);
  menu->m_current = 0;
  menu->Select();
  EXPECT_FALSE(ship->alive);
  EXPECT_TRUE(bystander->alive);
  EXPECT_FALSE(Listed(player.m_followCamera));
  EXPECT_FALSE(Listed(player.m_cinematicCamera));
  EXPECT_EQ(Requested(), "MainMenu.json");
}

TEST_F(ConfirmationMenuTest, QuitWithoutALevelSpaceStillLeaves) {
  Space* other = MakeSpace("hud");
  MakeButton(other, "Quit");
  GameObject* ship = MakeObject("Player0", other);
  auto* menu = Attach<ConfirmationMenu>(MakeObject("Menucontroller", other), "ConfirmationMenu");
  menu->Initialize();
  menu->m_current = 0;
  menu->Select();
  EXPECT_TRUE(ship->alive) << "only the Space \"level\" holds the ships";
  EXPECT_EQ(Requested(), "MainMenu.json");
}
}  // namespace
