#include "Menus/MenuSounds.h"

#include <gtest/gtest.h>

#include "Composition/SoundData.h"
#include "Composition/SoundEmitter.h"
#include "support/ObjectModelFixture.h"

namespace {
bool Paused(const char* track) { return MenuSounds::Emitter().GetSound(track)->m_isPaused; }

// The emitter is made through the Factory.
using MenuSoundsTest = ObjectModelTest;

TEST_F(MenuSoundsTest, OneTrackIsOnAtATimeAndASwitchToTheTrackOnChangesNothing) {
  SoundEmitter& emitter = MenuSounds::Emitter();
  ASSERT_NE(emitter.GetSound(MenuSounds::kMenuMusic), nullptr);
  ASSERT_NE(emitter.GetSound(MenuSounds::kCombatMusic), nullptr);
  EXPECT_TRUE(emitter.GetSound(MenuSounds::kMenuMusic)->m_isLooping);
  MenuSounds::PlayMenuMusic();
  EXPECT_TRUE(MenuSounds::MenuMusicIsOn());
  EXPECT_TRUE(Paused(MenuSounds::kCombatMusic));
  MenuSounds::PlayCombatMusic();
  EXPECT_FALSE(MenuSounds::MenuMusicIsOn());
  EXPECT_FALSE(Paused(MenuSounds::kCombatMusic));
  MenuSounds::PlayCombatMusic();
  EXPECT_FALSE(MenuSounds::MenuMusicIsOn());
  MenuSounds::PlayMenuMusic();
  EXPECT_TRUE(MenuSounds::MenuMusicIsOn());
  EXPECT_TRUE(Paused(MenuSounds::kCombatMusic));
}
}  // namespace
