#include "Audio/AudioSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Restores the shared volumes and emitter list after each test.
class AudioSettingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    m_settings.SetEffectsVolume(1.0f);
    m_settings.SetMusicVolume(1.0f);
    for (SoundEmitter* emitter : std::vector<SoundEmitter*>(m_settings.GetEmitters())) m_settings.RemoveEmitter(emitter);
  }
  AudioSettings& m_settings = AudioSettings::GetInstance();
};

TEST_F(AudioSettingsTest, VolumesAreClampedToTheUnitRange) {
  struct Case {
    float requested;
    float stored;
  };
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
  // The list only stores the addresses; no emitter is dereferenced.
  auto* first = reinterpret_cast<SoundEmitter*>(0x10);
  auto* second = reinterpret_cast<SoundEmitter*>(0x20);
  m_settings.AddEmitter(first);
  m_settings.AddEmitter(second);
  m_settings.AddEmitter(first);
  EXPECT_EQ(m_settings.GetEmitters(), (std::vector<SoundEmitter*>{second, first}));
  m_settings.RemoveEmitter(second);
  EXPECT_EQ(m_settings.GetEmitters(), (std::vector<SoundEmitter*>{first}));
}

}  // namespace
