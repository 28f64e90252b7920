/*
 * Checks the shared effects and music volumes, first as stored values and then by what can be
 * heard from emitters that use them. The first fixture needs no sound device and also covers the
 * list of emitters kept by the settings. The second plays an effect and a piece of music on two
 * emitters and measures each group alone by pausing the other, comparing the result with the
 * loudness at full volume. The settings are one shared instance, so changed values have to be put
 * back.
 */
#include "Audio/AudioSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "Composition/SoundEmitter.h"
#include "support/EmitterAudioFixture.h"

namespace {

// Restores the shared volumes after each test.
class AudioSettingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    m_settings.SetEffectsVolume(1.0f);
    m_settings.SetMusicVolume(1.0f);
  }
  AudioSettings& m_settings = AudioSettings::GetInstance();
};

TEST_F(AudioSettingsTest, VolumesAreClampedToTheUnitRange) {
  struct Case {
    float requested;
    float stored;
  };
  // NaN is stored as 0, so it cannot reach the mix as a volume.
  const Case cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested);
    m_settings.SetEffectsVolume(c.requested);
    m_settings.SetMusicVolume(c.requested);
    EXPECT_EQ(m_settings.GetEffectsVolume(), c.stored);
    EXPECT_EQ(m_settings.GetMusicVolume(), c.stored);
  }
}

TEST_F(AudioSettingsTest, EffectsAndMusicVolumesAreSeparate) {
  m_settings.SetEffectsVolume(0.3f);
  m_settings.SetMusicVolume(0.7f);
  EXPECT_EQ(m_settings.GetEffectsVolume(), 0.3f);
  EXPECT_EQ(m_settings.GetMusicVolume(), 0.7f);
}

TEST_F(AudioSettingsTest, EmittersAreListedOnceInCreationOrder) {
  auto first = std::make_unique<SoundEmitter>();
  auto second = std::make_unique<SoundEmitter>();
  EXPECT_EQ(m_settings.GetEmitters(), (std::vector<SoundEmitter*>{first.get(), second.get()}));
  // The constructors have already listed both, so adding the first again moves it to the end
  // instead of listing it twice.
  m_settings.AddEmitter(first.get());
  EXPECT_EQ(m_settings.GetEmitters(), (std::vector<SoundEmitter*>{second.get(), first.get()}));
  // Destroying an emitter takes it off the list, so no dangling pointer is left there.
  second.reset();
  EXPECT_EQ(m_settings.GetEmitters(), (std::vector<SoundEmitter*>{first.get()}));
}

}  // namespace

namespace {

// Two objects each sounding one effect (positional) and one piece of music, at the loopback device.
class AudioSettingsEmitterTest : public EmitterAudioTest {
 protected:
  void SetUp() override {
    EmitterAudioTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so it has to be asked for here
    // before emitters are made.
    if (HasFatalFailure()) return;
    for (const char* name : {"Left", "Right"}) {
      SoundEmitter* emitter = MakeEmitter(name);
      emitter->Play(File("tone.wav"));  // a new key: an effect
      emitter->AddSound("music", File("low.wav"));
      emitter->Play("music");
      m_emitters.push_back(emitter);
    }
  }
  // Loudness of the effects alone, then of the music alone.
  std::pair<double, double> EffectsAndMusic() {
    // Sets the pause state of both groups on every emitter, so a measurement does not depend on
    // the one before it.
    auto alone = [this](bool effects) {
      for (SoundEmitter* emitter : m_emitters) {
        emitter->SetPaused(File("tone.wav"), !effects);
        emitter->SetPaused("music", effects);
      }
      return Loudness();
    };
    // C++ leaves open which argument is evaluated first. Either order works, because each call
    // sets up its own pauses.
    const auto loudness = std::make_pair(alone(true), alone(false));
    for (SoundEmitter* emitter : m_emitters) {
      emitter->SetPaused(File("tone.wav"), false);
      emitter->SetPaused("music", false);
    }
    return loudness;
  }
  std::vector<SoundEmitter*> m_emitters;
};

TEST_F(AudioSettingsEmitterTest, VolumesReachEverySoundOfTheirGroup) {
  const auto [effects, music] = EffectsAndMusic();
  ASSERT_GT(effects, 0.05);
  ASSERT_GT(music, 0.05);
  struct Case {
    const char* name;
    float effectsVolume;
    float musicVolume;
  };
  // The last case returns from silence to full, which shows that the earlier scaling has not worn
  // down the sounds' own volumes.
  const Case cases[] = {
      {"effects lowered", 0.25f, 1.0f},
      {"music lowered", 1.0f, 0.5f},
      {"effects muted", 0.0f, 1.0f},
      {"both muted", 0.0f, 0.0f},
      {"back to full", 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_settings.SetEffectsVolume(c.effectsVolume);
    m_settings.SetMusicVolume(c.musicVolume);
    const auto [effectsNow, musicNow] = EffectsAndMusic();
    // The tolerance is 3% of the full loudness, not of the expected one, which would leave no room
    // at all when muted.
    EXPECT_NEAR(effectsNow, effects * c.effectsVolume, effects * 0.03);
    EXPECT_NEAR(musicNow, music * c.musicVolume, music * 0.03);
  }
}

TEST_F(AudioSettingsEmitterTest, SoundKeyedAfterTheEffectsWereLoweredStartsLowered) {
  m_settings.SetEffectsVolume(0.3f);
  SoundEmitter* late = MakeEmitter("Late");
  late->Play(File("blip.wav"));
  EXPECT_FLOAT_EQ(late->GetSound(File("blip.wav"))->m_volume, 0.3f);
  // The stored data names no volume, so the sound has to take the lowered one of the effects.
  nlohmann::json stored = nlohmann::json::parse(R"({"SoundData": [{"Key": "shot", "Is Positional": true}]})");
  late->FromJson(stored);
  EXPECT_FLOAT_EQ(late->GetSound("shot")->m_volume, 0.3f);
}

TEST_F(AudioSettingsEmitterTest, FocusSilencesEverySoundAndRestoresItWithTheSettings) {
  const auto [effects, music] = EffectsAndMusic();
  struct Case {
    const char* name;
    float effectsVolume;
    bool effectsMuted;
    bool musicMuted;
    float ownEffectsVolume;  // set on one emitter's effect after the volumes; below 0: left alone
    double effectsShare;     // of the full loudness, after the focus returns
    double musicShare;
  };
  // The shares are what remains after the focus returns. An own volume of 1.5 is capped at 1 and
  // gives share 1.0; an own volume of 1 under effects at 0.5 gives 0.5, so the return must not
  // lift it to full.
  const Case cases[] = {
      {"plain", 1.0f, false, false, -1.0f, 1.0, 1.0},
      {"own volume above 1 comes back at 1", 1.0f, false, false, 1.5f, 1.0, 1.0},
      {"effects turned down stay down", 0.5f, false, false, 1.0f, 0.5, 1.0},
      {"muted effects stay silent", 1.0f, true, false, -1.0f, 0.0, 1.0},
      {"muted music stays silent", 1.0f, false, true, -1.0f, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_settings.SetEffectsVolume(c.effectsVolume);
    // The mutes are set directly as flags, and the returning focus must leave a muted group
    // silent.
    m_manager.m_effectsMuted = c.effectsMuted;
    m_manager.m_musicMuted = c.musicMuted;
    if (c.ownEffectsVolume >= 0.0f)
      for (SoundEmitter* emitter : m_emitters) emitter->SetVolume(File("tone.wav"), c.ownEffectsVolume);
    m_settings.OnWindowFocus(false);
    // Nothing is paused at this point, so the silence comes from the lost focus alone.
    EXPECT_LT(Loudness(), 1e-4);
    m_settings.OnWindowFocus(true);
    const auto [effectsNow, musicNow] = EffectsAndMusic();
    EXPECT_NEAR(effectsNow, effects * c.effectsShare, effects * 0.03);
    EXPECT_NEAR(musicNow, music * c.musicShare, music * 0.03);
    // Flags and volumes go back to their starting values, because the next case is measured
    // against the same full loudness.
    m_manager.m_effectsMuted = m_manager.m_musicMuted = false;
    m_settings.SetEffectsVolume(1.0f);
    m_settings.SetMusicVolume(1.0f);
  }
}

}  // namespace
