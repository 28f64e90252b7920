/*
 * Runs the credits page one frame at a time and checks that Escape or pad 0's B requests the main
 * menu while Enter requests nothing.
 */
#include "Menus/CreditsMenu.h"

#include <gtest/gtest.h>

#include "support/MenuFixture.h"

namespace {
using CreditsMenuTest = MenuTest;

TEST_F(CreditsMenuTest, BackActsInTheFirstFrameAndNothingElseDoes) {
  auto* menu = MakeMenu<CreditsMenu>("CreditsMenu");
  // Starts at 2 so that the last check can show that going back resets the count to 1.
  GameManager::GetInstance().m_numPlayers = 2;
  Press(GLFW_KEY_ENTER);
  Run(*menu, 1);
  EXPECT_EQ(Requested(), "") << "the page has nothing to select";
  Release(GLFW_KEY_ENTER);
  Press(GLFW_KEY_ESCAPE);
  Run(*menu, 1);
  EXPECT_EQ(Requested(), "MainMenu.json");
  EXPECT_EQ(GameManager::GetInstance().m_numPlayers, 1);
}

TEST_F(CreditsMenuTest, PadZerosBGoesBackToo) {
  auto* menu = MakeMenu<CreditsMenu>("CreditsMenu");
  m_pads[0].present = true;
  m_pads.Hold(0, PadButton::B, true);
  Run(*menu, 1);
  EXPECT_EQ(Requested(), "MainMenu.json");
}
}  // namespace
