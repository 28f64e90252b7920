/*
 * Drives the audio menu through keys and frames and checks three things that must agree: the
 * percentages and mute flags in AudioManager, the volumes in AudioSettings, and the length of the
 * bar fills in the scene. Selecting a bar button takes the bar, after which left and right change
 * its percentage; selecting a mute button toggles its group of sounds. The two audio singletons
 * outlive each menu, so the fixture resets them after each test.
 */
#include "Menus/AudioOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "Audio/AudioSettings.h"
#include "Composition/SoundEmitter.h"
#include "support/MenuFixture.h"

namespace {
// The audio menu with its four buttons and both fills; puts the volumes, mutes and percentages back.
class AudioOptionsTest : public MenuTest {
 protected:
  // Without this, a volume or mute left by one test would carry over, and the next menu would not
  // start with the full bars the tests count on.
  void TearDown() override {
    MenuTest::TearDown();
    AudioManager& audio = AudioManager::GetInstance();
    audio.m_effectsMuted = audio.m_musicMuted = false;
    audio.m_effectsVolumePercentage = audio.m_musicVolumePercentage = 100.0f;
    AudioSettings::GetInstance().SetEffectsVolume(1.0f);
    AudioSettings::GetInstance().SetMusicVolume(1.0f);
  }
  // The order of the names fixes the indices used as m_current below: 0 and 2 are the mute
  // buttons, 1 and 3 the bar buttons. The fills come last, behind the buttons.
  AudioOptions* MakeAudioMenu() {
    return MakeMenu<AudioOptions>("AudioOptions",
                                  {"MuteEffects", "EffectsBar0", "MuteSound", "SoundBar0", "EffectsBar1", "SoundBar1"});
  }
  // Returns the Transform of the first object with this name in any space, or null if there is
  // none. Despite its name it serves for the bar buttons too.
  static Transform* Fill(const std::string& name) {
    for (const Space* space : Scene::GetInstance().spaces)
      if (GameObject* found = space->FindObjectByName(name)) return found->GetComponent<Transform>();
    return nullptr;
  }
};

// One bar with its button index, fill object and accessors. The member pointers let the same test
// body run for effects and music.
struct Bar {
  const char* name;
  int button;
  const char* fill;
  float AudioManager::*percentage;
  float (AudioSettings::*volume)() const;
};
const Bar kBars[] = {
    {"effects", 1, "EffectsBar1", &AudioManager::m_effectsVolumePercentage, &AudioSettings::GetEffectsVolume},
    {"music", 3, "SoundBar1", &AudioManager::m_musicVolumePercentage, &AudioSettings::GetMusicVolume},
};

// Ten frames to the left take 100 down to 50. Of the next 15, ten reach 0 and five are refused. Of
// the 25 to the right, 20 climb back to 100 and five are refused.
TEST_F(AudioOptionsTest, ATakenBarRunsFromFullToEmptyAndBackInFivePointStepsAndStopsAtBothEnds) {
  AudioManager& audio = AudioManager::GetInstance();
  AudioSettings& settings = AudioSettings::GetInstance();
  for (const Bar& bar : kBars) {
    SCOPED_TRACE(bar.name);
    AudioOptions* menu = MakeAudioMenu();
    Transform* fill = Fill(bar.fill);
    ASSERT_NE(fill, nullptr);
    // A full fill has scale 37, so one percent is 0.37. The position moves by the same amount as
    // the scale, which keeps z - scale at 113.174 and so holds one end of the bar in place.
    EXPECT_FLOAT_EQ(fill->scale.x, 37.0f) << "a full bar at start";
    EXPECT_FLOAT_EQ(fill->position.z, 150.174f);
    menu->m_current = bar.button;
    menu->Select();
    ASSERT_TRUE(menu->m_barSelected);
    Hold(GLFW_KEY_LEFT);
    Run(*menu, 10);
    EXPECT_FLOAT_EQ(audio.*bar.percentage, 50.0f) << "one step a frame";
    EXPECT_FLOAT_EQ((settings.*bar.volume)(), 0.5f);
    Run(*menu, 15);
    EXPECT_FLOAT_EQ(audio.*bar.percentage, 0.0f) << "the floor refuses the step below 0";
    EXPECT_FLOAT_EQ((settings.*bar.volume)(), 0.0f);
    EXPECT_FLOAT_EQ(fill->scale.x, 0.0f);
    EXPECT_NEAR(fill->position.z, 113.174f, 1e-3f) << "the fixed end stays";
    Release(GLFW_KEY_LEFT);
    Hold(GLFW_KEY_RIGHT);
    Run(*menu, 25);
    EXPECT_FLOAT_EQ(audio.*bar.percentage, 100.0f) << "the ceiling refuses the step above 100";
    EXPECT_FLOAT_EQ((settings.*bar.volume)(), 1.0f);
    EXPECT_FLOAT_EQ(fill->scale.x, 37.0f);
    EXPECT_FLOAT_EQ(fill->position.z, 150.174f);
    Release(GLFW_KEY_RIGHT);
    Advance();
    // Fill returns the first match, so the old menu must be gone before the next bar builds
    // objects with the same names.
    Scene::GetInstance().DestroySpaces();
  }
}

// A step that would cross a limit is dropped, not shortened: 98 + 5 stays at 98 instead of
// becoming 100, and 2 - 5 stays at 2 instead of 0. The first argument picks the direction, and
// false as the second picks the music.
TEST_F(AudioOptionsTest, APercentageOffTheGridStillStaysWithinZeroAndHundred) {
  AudioOptions* menu = MakeAudioMenu();
  AudioManager& audio = AudioManager::GetInstance();
  audio.m_musicVolumePercentage = 98.0f;
  menu->AdjustVolume(true, false, nullptr);
  EXPECT_FLOAT_EQ(audio.m_musicVolumePercentage, 98.0f);
  audio.m_musicVolumePercentage = 2.0f;
  menu->AdjustVolume(false, false, nullptr);
  EXPECT_FLOAT_EQ(audio.m_musicVolumePercentage, 2.0f);
}

// The highlight changes the scale of the bar button, while the fill's scale shows the volume. An
// empty fill makes a mix-up visible: taking the highlight's 1 off it would leave -1.
TEST_F(AudioOptionsTest, MovingTheHighlightOnAndOffABarNeverChangesTheLengthOfItsFill) {
  AudioOptions* menu = MakeAudioMenu();
  Transform* fill = Fill("SoundBar1");
  menu->m_current = 3;
  menu->Select();
  Hold(GLFW_KEY_LEFT);
  Run(*menu, 20);  // down to 0
  Release(GLFW_KEY_LEFT);
  // Lets go of the bar without leaving the menu, so that the arrow keys move the highlight again.
  Press(GLFW_KEY_ESCAPE);
  Run(*menu, 1);
  ASSERT_FALSE(menu->m_barSelected);
  OpenGate(*menu);
  Hold(GLFW_KEY_DOWN);
  Run(*menu, 1);  // off the bar onto "MuteSound"
  EXPECT_EQ(menu->m_current, 2);
  Release(GLFW_KEY_DOWN);
  Run(*menu, 1);
  EXPECT_FLOAT_EQ(fill->scale.x, 0.0f) << "an empty bar stays empty, never negative";
  Transform* button = Fill("SoundBar0");
  EXPECT_FLOAT_EQ(button->scale.x, 1.0f) << "the bar button is back at its size";
  OpenGate(*menu);
  Hold(GLFW_KEY_UP);
  Run(*menu, 1);
  Release(GLFW_KEY_UP);
  Run(*menu, 1);
  EXPECT_EQ(menu->m_current, 3);
  EXPECT_FLOAT_EQ(fill->scale.x, 0.0f);
  EXPECT_FLOAT_EQ(button->scale.x, 2.0f) << "the highlighted bar button grows by (1, 0, 1)";
  EXPECT_FLOAT_EQ(button->scale.y, 1.0f);
}

// Positional sounds form the effects group, the others the music group. Several emitters hold one
// sound of each kind, which shows both that a mute reaches past the first emitter and that it
// leaves the other group alone.
TEST_F(AudioOptionsTest, MuteAndUnmuteReachEverySoundOfTheirGroupAndNoOther) {
  struct Case {
    const char* name;
    int button;
    bool positional;  // the group the button mutes
  };
  const Case cases[] = {{"effects", 0, true}, {"music", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioOptions* menu = MakeAudioMenu();
    std::vector<SoundEmitter*> emitters;
    for (int i = 0; i < 3; ++i) {
      auto* emitter = Attach<SoundEmitter>(MakeObject("Speaker" + std::to_string(i), Scene::GetInstance().spaces[0]),
                                           "SoundEmitter");
      emitter->AddSound("effect", "data/sfx/Menu_move.mp3");
      emitter->SetPositional("effect", true);
      emitter->AddSound("tune", "data/music/Main_Menu.mp3");
      emitter->SetPositional("tune", false);
      emitters.push_back(emitter);
    }
    // Checks the three emitters at once: group is the volume expected of the sounds the button
    // mutes, other that of the rest.
    const auto expectVolumes = [&](float group, float other) {
      for (SoundEmitter* emitter : emitters) {
        EXPECT_FLOAT_EQ(emitter->GetSound(c.positional ? "effect" : "tune")->m_volume, group);
        EXPECT_FLOAT_EQ(emitter->GetSound(c.positional ? "tune" : "effect")->m_volume, other);
      }
    };
    menu->m_current = c.button;
    // The button is a toggle: this first Select mutes, the second one below unmutes. The volumes
    // must change at once, as no frame runs in between.
    menu->Select();
    AudioManager& audio = AudioManager::GetInstance();
    EXPECT_TRUE(c.positional ? audio.m_effectsMuted : audio.m_musicMuted);
    expectVolumes(0.0f, 1.0f);
    menu->Select();
    EXPECT_FALSE(c.positional ? audio.m_effectsMuted : audio.m_musicMuted);
    expectVolumes(1.0f, 1.0f);
    Scene::GetInstance().DestroySpaces();
  }
}

// Unmuting sets the volume to 1 rather than back to the bar's 50 %, so volume and percentage
// differ afterwards. The test pins this down as the current behaviour.
TEST_F(AudioOptionsTest, UnmutingOnALaterVisitGivesBackFullVolumeWhileTheBarStillShowsItsPercentage) {
  AudioOptions* menu = MakeAudioMenu();
  menu->m_current = 1;
  menu->Select();
  Hold(GLFW_KEY_LEFT);
  Run(*menu, 10);
  Release(GLFW_KEY_LEFT);
  // Removes the menu and its objects, while the percentage and volume stay in the singletons. The
  // new menu must size its fill from them: 37 * 0.5 = 18.5.
  Scene::GetInstance().DestroySpaces();
  ASSERT_FLOAT_EQ(AudioSettings::GetInstance().GetEffectsVolume(), 0.5f);
  AudioOptions* again = MakeAudioMenu();
  EXPECT_FLOAT_EQ(Fill("EffectsBar1")->scale.x, 18.5f) << "the bar shows 50 %";
  again->m_current = 0;
  again->Select();
  again->Select();
  EXPECT_FLOAT_EQ(AudioSettings::GetInstance().GetEffectsVolume(), 1.0f);
  EXPECT_FLOAT_EQ(AudioManager::GetInstance().m_effectsVolumePercentage, 50.0f);
}

// Escape has two meanings, depending on m_barSelected. The first press only lets the bar go and
// requests no level; the second, with no bar taken, asks for the options menu.
TEST_F(AudioOptionsTest, BackFirstLetsTheBarGoAndOnlyThenLeavesForTheOptions) {
  AudioOptions* menu = MakeAudioMenu();
  OpenGate(*menu);
  menu->Select();  // opens on the music bar
  ASSERT_TRUE(menu->m_barSelected);
  Press(GLFW_KEY_ESCAPE);
  Run(*menu, 1);
  EXPECT_FALSE(menu->m_barSelected);
  EXPECT_EQ(Requested(), "");
  // The key has to come up first, so that the second Escape is a new press.
  Release(GLFW_KEY_ESCAPE);
  Run(*menu, 1);
  OpenGate(*menu);
  Press(GLFW_KEY_ESCAPE);
  Run(*menu, 1);
  EXPECT_EQ(Requested(), "OptionsMenu.json");
}
}  // namespace
