/*
 * Drives the audio system directly and judges it by the rendered samples: loudness, frequency,
 * balance between the sides and reverb tail. Rendering moves time on and updates the system each
 * frame, so a test decides whether the 1 s tone is still running when it looks. Later tests build
 * systems of their own with few channels, few voices or no output, where the bookkeeping has to
 * hold without being heard. The last one runs in real time on the default device.
 */
#include "Audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <fstream>
#include <thread>

#include "support/LogCapture.h"
#include "support/LoopbackAudio.h"
#include "support/ScratchFolder.h"

namespace {

// A loopback device with a system on it and a 440 Hz test tone.
class AudioSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_loopback.IsOpen());
    ASSERT_TRUE(m_system.Init(1000, m_loopback.Output()));
    ASSERT_TRUE(LoopbackAudio::WriteSine(m_dir.File("tone.wav"), 440.0, 1.0));
    m_tone = m_system.CreateSound(m_dir.File("tone.wav"), true);
    ASSERT_TRUE(m_tone);
  }

  std::vector<float> Render(double seconds) {
    return m_loopback.RenderFrames(seconds, [this] { m_system.Update(); });
  }

  // Zero crossings per second of the left channel: twice the tone's frequency.
  static double Frequency(const std::vector<float>& samples) {
    int crossings = 0;
    // The samples alternate left and right, so steps of 2 stay on the left channel. Half a second
    // of 440 Hz has about 440 crossings, and 440 / 2 / 0.5 gives 440 again.
    for (size_t i = 2; i < samples.size(); i += 2) crossings += (samples[i - 2] < 0.0f) != (samples[i] < 0.0f);
    return crossings / 2.0 / (static_cast<double>(samples.size() / 2) / LoopbackAudio::kSampleRate);
  }

  ScratchFolder m_dir;
  LoopbackAudio m_loopback;  // outlives the system
  AudioSystem m_system;
  std::shared_ptr<AudioSound> m_tone;
};

TEST_F(AudioSystemTest, PlayedSoundAppearsInTheMix) {
  // The loopback is exactly silent before the play, so whatever is heard later comes from the
  // tone.
  EXPECT_EQ(LoopbackAudio::Rms(Render(0.1)), 0.0);
  const AudioChannel channel = m_system.PlaySound(m_tone, false);
  ASSERT_TRUE(channel);
  EXPECT_TRUE(channel.IsPlaying());
  EXPECT_GT(LoopbackAudio::Rms(Render(0.2)), 0.1);
  EXPECT_NEAR(Frequency(Render(0.5)), 440.0, 5.0);
}

TEST_F(AudioSystemTest, OneShotEndsAndItsHandleTurnsStale) {
  const AudioChannel first = m_system.PlaySound(m_tone, false);
  // Just past the tone's 1 s, so it has ended and an update has seen it.
  Render(1.1);
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_EQ(m_system.GetPlayingChannelCount(), 0);
  EXPECT_EQ(LoopbackAudio::Rms(Render(0.1)), 0.0);

  // The channel is reused; the old handle must not reach the new sound.
  const AudioChannel second = m_system.PlaySound(m_tone, false);
  // Either call would show below if it reached the new sound: as silence or as a channel that no
  // longer plays.
  first.SetVolume(0.0f);
  first.Stop();
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_GT(LoopbackAudio::Rms(Render(0.2)), 0.1);
}

TEST_F(AudioSystemTest, HandleFromAnEarlierRunControlsNothing) {
  const AudioChannel old = m_system.PlaySound(m_tone, false);
  // The new run may hand out the same channel again, so a handle has to be told apart by more than
  // its channel.
  m_system.Release();
  EXPECT_FALSE(old.IsPlaying());
  ASSERT_TRUE(m_system.Init(1000, m_loopback.Output()));
  // The sound is made anew for the second run instead of reusing the one from before the release.
  const auto tone = m_system.CreateSound(m_dir.File("tone.wav"), true);
  const AudioChannel current = m_system.PlaySound(tone, false);
  old.Stop();
  EXPECT_TRUE(current.IsPlaying());
  EXPECT_GT(LoopbackAudio::Rms(Render(0.2)), 0.1);
}

TEST_F(AudioSystemTest, VolumeReachesTheChannel) {
  const AudioChannel channel = m_system.PlaySound(m_tone, false);
  const double full = LoopbackAudio::Rms(Render(0.2));
  channel.SetVolume(0.5f);
  Render(0.05);  // let the gain ramp settle
  EXPECT_NEAR(LoopbackAudio::Rms(Render(0.2)) / full, 0.5, 0.05);
  // Above 1 the volume is capped, so 7 sounds as loud as 1.
  channel.SetVolume(7.0f);
  Render(0.05);
  EXPECT_NEAR(LoopbackAudio::Rms(Render(0.2)) / full, 1.0, 0.05);
}

TEST_F(AudioSystemTest, PositionalSoundFadesWithDistance) {
  struct Case {
    float distance;
    double expectedShare;  // inverse fall-off from the minimum distance 1
  };
  // The share is 1 / distance, up to the maximum of 10: distance 4 gives 0.25, while 50 is treated
  // like 10 and gives 0.1.
  const Case cases[] = {{1.0f, 1.0}, {2.0f, 0.5}, {4.0f, 0.25}, {10.0f, 0.1}, {50.0f, 0.1}};
  const AudioChannel channel = m_system.PlaySound(m_tone, false);
  // Five cases of 0.25 s make 1.25 s, longer than the tone, so it has to loop.
  channel.SetLoopCount(-1);
  channel.Set3DMinMaxDistance(1.0f, 10.0f);
  double nearRms = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    channel.Set3DAttributes({0.0f, 0.0f, -c.distance}, {0.0f, 0.0f, 0.0f});
    Render(0.05);
    const double rms = LoopbackAudio::Rms(Render(0.2));
    // The first case is the reference the others are divided by, so distance 1 has to stay at the
    // top of the table.
    if (c.distance == 1.0f) nearRms = rms;
    EXPECT_NEAR(rms / nearRms, c.expectedShare, 0.02);
  }
}

TEST_F(AudioSystemTest, LargestDistancesMeanNoAttenuation) {
  const AudioChannel channel = m_system.PlaySound(m_tone, false);
  const double full = LoopbackAudio::Rms(Render(0.2));
  channel.Set3DAttributes({0.0f, 0.0f, -5000.0f}, {0.0f, 0.0f, 0.0f});
  // With the minimum at the largest float, 5000 lies inside it, and inside the minimum distance
  // nothing is taken off.
  channel.Set3DMinMaxDistance(FLT_MAX, FLT_MAX);
  Render(0.05);
  EXPECT_NEAR(LoopbackAudio::Rms(Render(0.2)) / full, 1.0, 0.05);
}

TEST_F(AudioSystemTest, ApproachingSoundShiftsUpWithDoppler) {
  struct Case {
    const char* name;
    float dopplerLevel;
    double expectedFrequency;
  };
  // 34.33 m/s towards the listener: f * c / (c - v) with c = 343.3.
  const Case cases[] = {{"level 1", 1.0f, 440.0 * 343.3 / (343.3 - 34.33)}, {"level 0", 0.0f, 440.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AudioChannel channel = m_system.PlaySound(m_tone, false);
    channel.Set3DMinMaxDistance(1.0f, 1000.0f);
    // The sound sits at z = -20 with its velocity pointing to the listener at the origin. The
    // velocity only feeds the Doppler shift; the position stays where it is set.
    channel.Set3DAttributes({0.0f, 0.0f, -20.0f}, {0.0f, 0.0f, 34.33f});
    channel.Set3DDopplerLevel(c.dopplerLevel);
    Render(0.05);
    EXPECT_NEAR(Frequency(Render(0.4)), c.expectedFrequency, 6.0);
    // Two tones at once would spoil the count of crossings, so this one ends before the next case
    // starts.
    channel.Stop();
  }
}

TEST_F(AudioSystemTest, ReverbZoneAddsATail) {
  ASSERT_TRUE(LoopbackAudio::WriteSine(m_dir.File("click.wav"), 1000.0, 0.05));
  const auto click = m_system.CreateSound(m_dir.File("click.wav"), true);
  auto tailAfterClick = [&] {
    m_system.PlaySound(click, false);
    const std::vector<float> mix = Render(1.0);
    // Only a later stretch of the mix is measured, after the 0.05 s click itself is over. Without
    // reverb it is exactly silent, as the first check shows.
    return LoopbackAudio::Rms(mix, LoopbackAudio::kSampleRate / 5, LoopbackAudio::kSampleRate / 5);
  };
  EXPECT_EQ(tailAfterClick(), 0.0);

  const ReverbZone zone = m_system.CreateReverb3D();
  zone.SetProperties(ReverbProperties::Generic());
  // Centred on the listener, with full effect up to 10 and none beyond 100; the listener placed at
  // 500 below is therefore well outside.
  zone.Set3DAttributes({0.0f, 0.0f, 0.0f}, 10.0f, 100.0f);
  EXPECT_GT(tailAfterClick(), 1e-4);

  // The listener far outside the zone hears no tail; a released zone adds nothing.
  m_system.Set3DListenerAttributes({500.0f, 0.0f, 0.0f}, {}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
  // Lets the tail of the previous click die away, so that it is not measured as part of the next
  // one.
  Render(0.5);
  EXPECT_LT(tailAfterClick(), 1e-6);
  // The listener returns to the centre first, so that silence after the release is due to the
  // release and not to distance.
  m_system.Set3DListenerAttributes({0.0f, 0.0f, 0.0f}, {}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
  zone.Release();
  Render(0.5);
  EXPECT_LT(tailAfterClick(), 1e-6);
}

TEST_F(AudioSystemTest, PausedStartWaitsAndStillCountsAsPlaying) {
  const AudioChannel channel = m_system.PlaySound(m_tone, true);
  // Twice the tone's length: a paused channel must not use up its sound while it waits.
  EXPECT_EQ(LoopbackAudio::Rms(Render(2.0)), 0.0);
  EXPECT_TRUE(channel.IsPlaying());
  channel.SetPaused(false);
  EXPECT_GT(LoopbackAudio::Rms(Render(0.5)), 0.1);
  // Together with the 0.5 s above this makes 1.1 s since the resume, just past the tone's end.
  Render(0.6);
  EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(AudioSystemTest, LoopingChannelKeepsPlayingUntilLoopCountIsCleared) {
  const AudioChannel channel = m_system.PlaySound(m_tone, false);
  channel.SetLoopCount(-1);
  Render(2.5);
  EXPECT_TRUE(channel.IsPlaying());
  // After 2.5 s the third pass is half done. It plays to its end, which comes well within the 1.1
  // s below.
  channel.SetLoopCount(0);
  Render(1.1);
  EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(AudioSystemTest, PositionalSoundsAreMixedDownToMono) {
  const std::string path = m_dir.File("left.wav");
  // Two channels, with the tone on the left one only, as the flat playback below shows.
  ASSERT_TRUE(LoopbackAudio::WriteSine(path, 440.0, 1.0, 2));
  const auto positional = m_system.CreateSound(path, true);
  const auto flat = m_system.CreateSound(path, false);
  ASSERT_TRUE(positional && flat);
  // OpenAL places only mono sounds in space, so a positional sound is reduced to one channel while
  // a flat one keeps both.
  EXPECT_EQ(positional->GetChannelCount(), 1);
  EXPECT_EQ(flat->GetChannelCount(), 2);

  AudioChannel channel = m_system.PlaySound(flat, false);
  std::vector<float> mix = Render(0.3);
  EXPECT_GT(LoopbackAudio::ChannelRms(mix, 0), 0.1);
  EXPECT_LT(LoopbackAudio::ChannelRms(mix, 1), 0.01);
  channel.Stop();

  m_system.PlaySound(positional, false);
  mix = Render(0.3);
  // Mixed down, the left-only tone comes out equally loud on both sides.
  EXPECT_NEAR(LoopbackAudio::ChannelRms(mix, 0), LoopbackAudio::ChannelRms(mix, 1), 0.01);
}

TEST_F(AudioSystemTest, EveryChannelInUseRefusesTheNextPlay) {
  AudioSystem system;
  ASSERT_TRUE(system.Init(4, m_loopback.Output()));
  const auto tone = system.CreateSound(m_dir.File("tone.wav"), true);
  std::vector<AudioChannel> channels;
  // Nothing is rendered in this test, so no tone ends by itself and only the Stop below can free a
  // channel.
  for (int i = 0; i < 4; ++i) channels.push_back(system.PlaySound(tone, false));
  for (const AudioChannel& channel : channels) EXPECT_TRUE(channel.IsPlaying());
  EXPECT_FALSE(system.PlaySound(tone, false));
  EXPECT_EQ(system.GetPlayingChannelCount(), 4);
  channels[2].Stop();
  EXPECT_TRUE(system.PlaySound(tone, false));
}

TEST_F(AudioSystemTest, MissingOrBrokenFileIsReportedOnceAndGivesNoSound) {
  {
    // The inner block closes the file, so its text is on disk before CreateSound reads it.
    std::ofstream broken(m_dir.File("broken.wav"), std::ios::binary);
    broken << "RIFF, but nothing after it";
  }
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {{"missing", m_dir.File("missing.mp3")}, {"broken", m_dir.File("broken.wav")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so the count below holds only this file's messages.
    LogCapture log;
    EXPECT_FALSE(m_system.CreateSound(c.path, true));
    // The second attempt fails as well but must not log again, which keeps a sound requested every
    // frame from flooding the log.
    EXPECT_FALSE(m_system.CreateSound(c.path, true));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(c.path, LogLevel::Error));
    // Playing the null sound that a failed load gives is refused, so callers need no check of
    // their own.
    EXPECT_FALSE(m_system.PlaySound(nullptr, false));
  }
}

TEST_F(AudioSystemTest, FewRealVoicesGoToTheLoudestChannels) {
  LoopbackAudio loopback;
  AudioSystem system;
  // A hundred channels share two real voices, so a channel can play without being heard.
  ASSERT_TRUE(system.Init(100, loopback.Output(2)));
  const auto tone = system.CreateSound(m_dir.File("tone.wav"), true);
  auto render = [&](double seconds) { return loopback.RenderFrames(seconds, [&] { system.Update(); }); };

  const AudioChannel quiet = system.PlaySound(tone, false);
  quiet.SetVolume(0.1f);
  const AudioChannel loud = system.PlaySound(tone, false);
  const AudioChannel louder = system.PlaySound(tone, false);  // no voice left: waits for the update
  EXPECT_EQ(system.GetVoiceCount(), 2);
  // The update gives both voices to the two full-volume tones. The quiet one loses its voice but
  // still counts as playing.
  render(0.1);
  EXPECT_EQ(system.GetVoiceCount(), 2);
  EXPECT_EQ(system.GetPlayingChannelCount(), 3);
  EXPECT_TRUE(quiet.IsPlaying());
  const double twoLoud = LoopbackAudio::Rms(render(0.2));

  // The quiet channel takes the freed voice and plays on from its place in time, then ends on schedule.
  loud.Stop();
  louder.Stop();
  render(0.05);
  const double quietAlone = LoopbackAudio::Rms(render(0.2));
  // The two loud tones run in step and add up to twice the amplitude of one, so the quiet one at
  // 0.1 gives 0.1 / 2 = 0.05.
  EXPECT_NEAR(quietAlone / twoLoud, 0.05, 0.01);
  // Brings the total to 0.1 + 0.2 + 0.05 + 0.2 + 0.5 = 1.05 s, so the quiet tone is over only if
  // its time ran on without a voice.
  render(0.5);
  EXPECT_FALSE(quiet.IsPlaying());
  EXPECT_EQ(system.GetVoiceCount(), 0);
}

TEST_F(AudioSystemTest, WithoutOutputTheBookkeepingIsTheSame) {
  double now = 0.0;
  AudioSystem::Output none;
  // Stands in for the device's time: a sound ends when this clock has passed its length and Update
  // is called.
  none.clock = [&] { return now; };
  AudioSystem system;
  ASSERT_TRUE(system.Init(3, none));
  EXPECT_FALSE(system.HasOutput());
  const auto tone = system.CreateSound(m_dir.File("tone.wav"), true);
  ASSERT_TRUE(tone);
  EXPECT_DOUBLE_EQ(tone->GetDuration(), 1.0);

  const AudioChannel oneShot = system.PlaySound(tone, false);
  const AudioChannel looping = system.PlaySound(tone, false);
  looping.SetLoopCount(-1);
  const AudioChannel paused = system.PlaySound(tone, true);
  // One-shot, looping and paused tone fill the three channels; a paused one takes up its channel
  // too.
  EXPECT_FALSE(system.PlaySound(tone, false));
  // The tone lasts 1 s, so 0.9 and 1.1 lie just before and just after its end.
  now = 0.9;
  system.Update();
  EXPECT_TRUE(oneShot.IsPlaying());
  now = 1.1;
  system.Update();
  EXPECT_FALSE(oneShot.IsPlaying());
  EXPECT_TRUE(looping.IsPlaying());
  EXPECT_TRUE(paused.IsPlaying());
  EXPECT_EQ(system.GetPlayingChannelCount(), 2);
  EXPECT_TRUE(system.PlaySound(tone, false));
  // Voices belong to a real output, so none are used here even with channels playing.
  EXPECT_EQ(system.GetVoiceCount(), 0);
}

}  // namespace

namespace {

// The default device is OpenAL Soft's null output under the test script, and none at all without a sound
// server: either way a sound plays for its length in real time and then ends.
TEST(AudioSystemDefaultDevice, PlaysInRealTimeWithOrWithoutOutput) {
  ScratchFolder dir;
  ASSERT_TRUE(LoopbackAudio::WriteSine(dir.File("blip.wav"), 880.0, 0.05));
  AudioSystem system;
  ASSERT_TRUE(system.Init(8));
  // A running system refuses a second Init; it has to be released first.
  EXPECT_FALSE(system.Init(8));
  const auto blip = system.CreateSound(dir.File("blip.wav"), true);
  ASSERT_TRUE(blip);
  const AudioChannel channel = system.PlaySound(blip, false);
  EXPECT_TRUE(channel.IsPlaying());
  // The blip needs only 0.05 s. The deadline keeps a sound that never ends from hanging the test,
  // and the check after the loop then fails.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (channel.IsPlaying() && std::chrono::steady_clock::now() < deadline) {
    system.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(channel.IsPlaying());
  system.Release();
  // The sound is still held, but a released system plays nothing.
  EXPECT_FALSE(system.PlaySound(blip, false));
}

}  // namespace
