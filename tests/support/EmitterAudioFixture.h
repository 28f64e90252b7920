#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "Audio/AudioSettings.h"
#include "Composition/SoundEmitter.h"
#include "Resources/ResourceMgr.h"
#include "ShippedImporters.h"
#include "support/LoopbackAudio.h"
#include "support/ObjectModelFixture.h"
#include "support/ScratchFolder.h"

// The audio manager on a loopback device with the game's importers, three sound files, and objects that carry
// emitters. Leaves the volumes, mute flags and manager as it found them.
class EmitterAudioTest : public ObjectModelTest {
 protected:
  void SetUp() override {
    RegisterShippedImporters("Sound");
    ASSERT_TRUE(LoopbackAudio::WriteSine(m_dir.File("tone.wav"), 440.0, 6.0));
    ASSERT_TRUE(LoopbackAudio::WriteSine(m_dir.File("low.wav"), 220.0, 6.0));
    ASSERT_TRUE(LoopbackAudio::WriteSine(m_dir.File("blip.wav"), 880.0, 0.05));
    ASSERT_TRUE(m_loopback.IsOpen());
    m_manager.StartUp(m_loopback.Output());
    ASSERT_TRUE(m_manager.GetSystem());
  }
  void TearDown() override {
    ObjectModelTest::TearDown();  // the emitters go first and stop their sounds
    m_manager.Shutdown();
    m_manager.SetNetworkMatch(false);
    m_manager.m_effectsMuted = m_manager.m_musicMuted = false;
    m_settings.SetEffectsVolume(1.0f);
    m_settings.SetMusicVolume(1.0f);
  }

  // A new object outside every Space carrying an emitter.
  SoundEmitter* MakeEmitter(const std::string& objectName = "Speaker") {
    return Attach<SoundEmitter>(MakeObject(objectName), "SoundEmitter");
  }
  // Game frames: the sound refresh of the level update, then the main loop's audio step.
  std::vector<float> Run(double seconds) {
    return m_loopback.RenderFrames(seconds, [this] {
      SoundEmitter::RefreshAll();
      m_manager.Update();
    });
  }
  // Loudness of the mix over the next fifth of a second, after a frame to settle volume changes.
  double Loudness() {
    Run(1.0 / 30.0);
    return LoopbackAudio::Rms(Run(0.2));
  }
  std::string File(const std::string& name) const { return m_dir.File(name); }

  ScratchFolder m_dir;
  LoopbackAudio m_loopback;
  AudioManager& m_manager = AudioManager::GetInstance();
  AudioSettings& m_settings = AudioSettings::GetInstance();
};
