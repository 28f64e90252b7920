/*
 * Drives menus with the fixture's keyboard helpers and then looks at the game manager's music
 * emitter for the result. The first test expects a sound for a move, a selection and a step back;
 * the second compares the paused flags of the two music tracks.
 */
#include "Menus/MenuSounds.h"

#include <gtest/gtest.h>

#include "Composition/SoundData.h"
#include "Composition/SoundEmitter.h"
#include "Menus/NumPlayersMenu.h"
#include "Menus/MainMenu.h"
#include "support/MenuFixture.h"

namespace {
using MenuSoundsTest = MenuTest;

TEST_F(MenuSoundsTest, MoveSelectAndBackPlayOnTheMusicEmitter) {
  SoundEmitter* music = GameManager::GetInstance().m_music;
  ASSERT_NE(music, nullptr);
  auto* menu = MakeMenu<NumPlayersMenu>("NumPlayersMenu", {"4", "3", "2"});
  OpenGate(*menu);
  Hold(GLFW_KEY_UP);
  Run(*menu, 1);
  EXPECT_NE(music->GetSound(MenuSounds::kMove), nullptr);
  Release(GLFW_KEY_UP);
  Press(GLFW_KEY_ENTER);
  Run(*menu, 1);
  EXPECT_NE(music->GetSound(MenuSounds::kSelect), nullptr);
  Release(GLFW_KEY_ENTER);
  OpenGate(*menu);
  Press(GLFW_KEY_ESCAPE);
  Run(*menu, 1);
  EXPECT_NE(music->GetSound(MenuSounds::kBack), nullptr);
}

TEST_F(MenuSoundsTest, TheMainMenuBringsTheMenuMusicBack) {
  GameManager& match = GameManager::GetInstance();
  // Starts from combat music, so the flags checked below show what making the main menu changes.
  match.PlayCombatMusic();
  MakeMenu<MainMenu>("MainMenu");
  ASSERT_NE(match.m_music, nullptr);
  EXPECT_FALSE(match.m_music->GetSound(GameManager::kMenuMusic)->m_isPaused);
  EXPECT_TRUE(match.m_music->GetSound(GameManager::kCombatMusic)->m_isPaused);
}
}  // namespace
