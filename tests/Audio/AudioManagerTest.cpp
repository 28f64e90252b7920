/*
 * Plays generated tones through the audio manager and checks its slot bookkeeping, both by its
 * counters and by the loudness of the rendered mix. Time passes only as far as a test renders it,
 * so a sound's end can be placed exactly against its length. The manager is one shared instance:
 * the fixture starts it before each test and shuts it down after, so no slot or loaded sound
 * carries over. The tests outside the fixture cover a manager that was not started and one that
 * runs on a hand-set clock without a device.
 */
#include "Audio/AudioManager.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <string>

#include "Audio/Reverberator.h"
#include "Audio/Sound.h"
#include "Resources/ResourceMgr.h"
#include "support/LoopbackAudio.h"
#include "support/ScratchFolder.h"
#include "support/ShippedImporters.h"

namespace {

// The manager started on a loopback device, with a one-second tone and a short blip.
class AudioManagerTest : public ::testing::Test {
 protected:
  // The order matters: CreateSound gives nothing until StartUp has made the system.
  void SetUp() override {
    ASSERT_TRUE(m_loopback.IsOpen());
    m_manager.StartUp(m_loopback.Output());
    ASSERT_TRUE(m_manager.GetSystem());
    ASSERT_TRUE(LoopbackAudio::WriteSine(m_dir.File("tone.wav"), 440.0, 1.0));
    ASSERT_TRUE(LoopbackAudio::WriteSine(m_dir.File("blip.wav"), 880.0, 0.05));
    m_tone = m_manager.CreateSound(m_dir.File("tone.wav"));
    m_blip = m_manager.CreateSound(m_dir.File("blip.wav"));
    ASSERT_TRUE(m_tone && m_blip);
  }
  void TearDown() override { m_manager.Shutdown(); }

  // Frames of game time, each with the audio step.
  std::vector<float> Run(double seconds) {
    return m_loopback.RenderFrames(seconds, [this] { m_manager.Update(); });
  }

  ScratchFolder m_dir;
  LoopbackAudio m_loopback;
  AudioManager& m_manager = AudioManager::GetInstance();
  // Both sounds are still held when TearDown shuts the manager down, so they outlive the system
  // that made them.
  std::shared_ptr<AudioSound> m_tone;
  std::shared_ptr<AudioSound> m_blip;
};

TEST_F(AudioManagerTest, StoppedSlotIsReusedNextAndReclaimedSlotGoesToTheBack) {
  EXPECT_EQ(m_manager.GetFreeSlotCount(), 1000);
  const SlotHandle first = m_manager.PlaySound(m_tone, false);
  const SlotHandle second = m_manager.PlaySound(m_tone, false);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.index, second.index);
  EXPECT_EQ(m_manager.GetPlayingSlotCount(), 2);

  // A slot stopped by its holder is the next one handed out, so the third play gets the first
  // one's index again.
  m_manager.StopChannel(first);
  const SlotHandle third = m_manager.PlaySound(m_tone, false);
  EXPECT_EQ(third.index, first.index);

  // A one-shot that ends by itself returns its slot to the back: the next play takes another one.
  const SlotHandle blip = m_manager.PlaySound(m_blip, false);
  // Four times the length of the 0.05 s blip, but well within the 1 s tones: second and third play
  // on, which makes the count 2.
  Run(0.2);
  EXPECT_EQ(m_manager.GetPlayingSlotCount(), 2);
  EXPECT_FALSE(m_manager.GetSlot(blip));
  EXPECT_NE(m_manager.PlaySound(m_tone, false).index, blip.index);
}

TEST_F(AudioManagerTest, StaleHandleControlsNothing) {
  struct Case {
    const char* name;
    bool reclaimedByUpdate;  // else stopped by its holder
  };
  const Case cases[] = {{"reclaimed", true}, {"stopped", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SlotHandle stale = m_manager.PlaySound(m_blip, false);
    // The two ways a handle turns stale: Update notices that the blip has ended, or the holder
    // stops it.
    if (c.reclaimedByUpdate) Run(0.2);
    else m_manager.StopChannel(stale);
    const int freeSlots = m_manager.GetFreeSlotCount();
    // Were a stale stop to return the slot again, the free count would rise and one slot could be
    // handed to two holders.
    m_manager.StopChannel(stale);
    m_manager.StopChannel(stale);
    EXPECT_EQ(m_manager.GetFreeSlotCount(), freeSlots);
    EXPECT_EQ(m_manager.GetSlot(stale), nullptr);

    // The slot goes to a new holder, whose sound the old handle cannot reach.
    std::vector<SlotHandle> reissued;
    // Plays until the stale handle's slot comes round again. After a stop that is the first play;
    // after a reclaim the slot waits behind the 999 other free ones, so it takes 1000.
    do reissued.push_back(m_manager.PlaySound(m_tone, false));
    while (reissued.back().index != stale.index);
    m_manager.StopChannel(stale);
    EXPECT_EQ(m_manager.GetSlot(stale), nullptr);
    ASSERT_NE(m_manager.GetSlot(reissued.back()), nullptr);
    EXPECT_TRUE(m_manager.GetSlot(reissued.back())->m_channel.IsPlaying());
    // The new holder can still be heard, so the stale stop above has silenced nothing.
    EXPECT_GT(LoopbackAudio::Rms(Run(0.1)), 0.1);
    // Frees every slot, so the next case starts with all 1000 available.
    for (const SlotHandle& slot : reissued) m_manager.StopChannel(slot);
  }
}

TEST_F(AudioManagerTest, ThousandSlotsPlayingRefuseTheNextCleanly) {
  std::vector<SlotHandle> slots;
  for (int i = 0; i < 1000; ++i) slots.push_back(m_manager.PlaySound(m_tone, false));
  for (const SlotHandle& slot : slots) ASSERT_TRUE(slot);
  EXPECT_FALSE(m_manager.PlaySound(m_tone, false));
  // A paused start needs a slot as well, so it is refused too.
  EXPECT_FALSE(m_manager.PlaySound(m_tone, true));
  EXPECT_EQ(m_manager.GetPlayingSlotCount(), 1000);
  EXPECT_EQ(m_manager.GetFreeSlotCount(), 0);
  // Updating with all slots taken must not reclaim one whose sound still runs: 0.1 s is far short
  // of the 1 s tone.
  Run(0.1);
  EXPECT_EQ(m_manager.GetPlayingSlotCount(), 1000);
  for (const SlotHandle& slot : slots) ASSERT_TRUE(m_manager.GetSlot(slot)->m_channel.IsPlaying());
  m_manager.StopChannel(slots[500]);
  EXPECT_EQ(m_manager.PlaySound(m_tone, false).index, slots[500].index);
}

TEST_F(AudioManagerTest, PausedSlotIsKeptAndResumes) {
  const SlotHandle paused = m_manager.PlaySound(m_tone, true);
  // Longer than the tone itself: if time ran on for a paused sound, it would be over and its slot
  // reclaimed before the resume below.
  EXPECT_EQ(LoopbackAudio::Rms(Run(1.5)), 0.0);
  ChannelSlot* slot = m_manager.GetSlot(paused);
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->m_paused);
  slot->ApplyPaused(false);
  EXPECT_GT(LoopbackAudio::Rms(Run(0.3)), 0.1);
}

TEST_F(AudioManagerTest, LoopingSlotOutlivesItsSound) {
  const SlotHandle looping = m_manager.PlaySound(m_blip, false);
  m_manager.GetSlot(looping)->ApplyLooping(true);
  // Ten times the blip's length, so without looping the slot would have been reclaimed long ago.
  Run(0.5);
  ASSERT_NE(m_manager.GetSlot(looping), nullptr);
  // Clearing the loop lets the current pass play out. At most 0.05 s remain, so the 0.2 s below
  // are enough for the end and the reclaim.
  m_manager.GetSlot(looping)->ApplyLooping(false);
  Run(0.2);
  EXPECT_EQ(m_manager.GetSlot(looping), nullptr);
}

TEST_F(AudioManagerTest, SlotVolumeIsClampedAndReachesTheMix) {
  struct Case {
    float requested;
    float applied;
  };
  // Values outside 0 to 1 go to the nearer end, and NaN counts as silence.
  const Case cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}};
  ChannelSlot* slot = m_manager.GetSlot(m_manager.PlaySound(m_tone, false));
  // The renders below add up to 0.2 + 4 * 0.25 = 1.2 s, more than the 1 s tone lasts, so it has to
  // loop.
  slot->ApplyLooping(true);
  const double full = LoopbackAudio::Rms(Run(0.2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested);
    slot->ApplyVolume(c.requested);
    EXPECT_EQ(slot->m_volume, c.applied);
    // Rendered and thrown away, so that the change of gain is over before the loudness is
    // measured.
    Run(0.05);
    EXPECT_NEAR(LoopbackAudio::Rms(Run(0.2)) / full, c.applied, 0.03);
  }
}

TEST_F(AudioManagerTest, PlacementDecidesWhetherDistanceCounts) {
  struct Case {
    const char* name;
    bool placed;  // a network match places positional sounds; a split-screen match does not
    float distance;
    double expectedShare;
  };
  // With placement the share is the minimum distance over the actual one: 10 / 20 = 0.5. Beyond
  // the maximum of 100 it stops falling, so 500 gives 10 / 100 = 0.1. Without placement even 5000
  // changes nothing.
  const Case cases[] = {{"split screen, far", false, 5000.0f, 1.0},
                        {"network, at min", true, 10.0f, 1.0},
                        {"network, twice min", true, 20.0f, 0.5},
                        {"network, beyond max", true, 500.0f, 0.1}};
  ChannelSlot* slot = m_manager.GetSlot(m_manager.PlaySound(m_tone, false));
  slot->ApplyLooping(true);
  const double full = LoopbackAudio::Rms(Run(0.2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<SoundPlacement> placement;
    if (c.placed) placement = SoundPlacement{{0.0f, 0.0f, -c.distance}, {0.0f, 0.0f, 0.0f}};
    slot->Update3D(placement, 10.0f, 100.0f);
    Run(0.05);
    EXPECT_NEAR(LoopbackAudio::Rms(Run(0.2)) / full, c.expectedShare, 0.03);
  }
}

TEST_F(AudioManagerTest, LoadedSoundCapCountsDistinctSounds) {
  // More admissions than the cap of 1000, all of one sound: counting calls instead of sounds would
  // refuse the later ones.
  for (int i = 0; i < 1500; ++i) ASSERT_TRUE(m_manager.AdmitLoadedSound(m_tone.get()));
  EXPECT_EQ(m_manager.GetLoadedSoundCount(), 1);

  // Holding the sounds keeps their addresses distinct, and the address is what AdmitLoadedSound is
  // given.
  std::vector<std::shared_ptr<AudioSound>> sounds;
  // Starts at 1 because the tone already counts: 1 + 999 fills the cap of 1000. Each CreateSound
  // makes a sound of its own, even from the same file.
  for (int i = 1; i < 1000; ++i) {
    sounds.push_back(m_manager.CreateSound(m_dir.File("blip.wav")));
    ASSERT_TRUE(m_manager.AdmitLoadedSound(sounds.back().get()));
  }
  // The blip would be the 1001st distinct sound and is refused, while the tone, already counted,
  // is still admitted.
  EXPECT_FALSE(m_manager.AdmitLoadedSound(m_blip.get()));
  EXPECT_TRUE(m_manager.AdmitLoadedSound(m_tone.get()));
  EXPECT_EQ(m_manager.GetLoadedSoundCount(), 1000);
}

TEST_F(AudioManagerTest, LoadSoundCachesByPathAndCapsDistinctSounds) {
  RegisterShippedImporters("Sound");
  const std::string tone = m_dir.File("tone.wav");
  Sound* first = m_manager.LoadSound(tone);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->path, tone);
  for (int i = 0; i < 1500; ++i) ASSERT_EQ(m_manager.LoadSound(tone), first);
  EXPECT_EQ(m_manager.GetLoadedSoundCount(), 1);
  EXPECT_EQ(m_manager.LoadSound(m_dir.File("missing.wav")), nullptr);
  EXPECT_EQ(m_manager.LoadSound(m_dir.File("tone.ogg")), nullptr);  // no importer for the ending
  // Failed loads take no place under the cap.
  EXPECT_EQ(m_manager.GetLoadedSoundCount(), 1);

  for (int i = 1; i < 1000; ++i) {
    // The cache goes by path, so copies of one file under different names count as different
    // sounds.
    const std::string copy = m_dir.File("copy" + std::to_string(i) + ".wav");
    std::filesystem::copy_file(m_dir.File("blip.wav"), copy);
    ASSERT_NE(m_manager.LoadSound(copy), nullptr) << copy;
  }
  // This path was copied from but not loaded yet, so it would be number 1001.
  EXPECT_EQ(m_manager.LoadSound(m_dir.File("blip.wav")), nullptr);
  EXPECT_EQ(m_manager.LoadSound(tone), first);
  EXPECT_EQ(m_manager.GetLoadedSoundCount(), 1000);
}

TEST(AudioManagerWithoutSystem, LoadsNoSound) {
  ScratchFolder dir;
  ASSERT_TRUE(LoopbackAudio::WriteSine(dir.File("tone.wav"), 440.0, 0.1));
  RegisterShippedImporters("Sound");
  // StartUp is not called here, so there is no system and the Sound importer returns null before
  // it decodes anything.
  EXPECT_EQ(AudioManager::GetInstance().LoadSound(dir.File("tone.wav")), nullptr);
  EXPECT_EQ(ResourceMgr::GetInstance().GetPayload<Sound>(dir.File("tone.wav")), nullptr);
}

TEST_F(AudioManagerTest, AfterShutdownEverythingIsInert) {
  const SlotHandle playing = m_manager.PlaySound(m_tone, false);
  Reverberator reverberator;
  reverberator.Initialize();
  // TearDown calls Shutdown once more after this test, so a second call has to be harmless. The
  // reverberator is also destroyed only after the system is gone.
  m_manager.Shutdown();
  EXPECT_EQ(m_manager.GetSlot(playing), nullptr);
  m_manager.StopChannel(playing);
  EXPECT_FALSE(m_manager.PlaySound(m_tone, false));
  EXPECT_FALSE(m_manager.CreateSound(m_dir.File("tone.wav")));
  EXPECT_EQ(m_manager.GetReverbCount(), 0);
  m_manager.Update();
  EXPECT_EQ(LoopbackAudio::Rms(m_loopback.Render(4410)), 0.0);
}

TEST(AudioManagerWithoutDevice, KeepsTheSameBookkeeping) {
  ScratchFolder dir;
  ASSERT_TRUE(LoopbackAudio::WriteSine(dir.File("blip.wav"), 880.0, 0.05));
  double now = 0.0;
  AudioSystem::Output none;
  // Without a device, time comes from this clock. It refers to the local variable, so the manager
  // has to be shut down before the test returns.
  none.clock = [&] { return now; };
  AudioManager& manager = AudioManager::GetInstance();
  manager.StartUp(none);
  ASSERT_TRUE(manager.GetSystem());
  EXPECT_FALSE(manager.GetSystem()->HasOutput());
  const auto blip = manager.CreateSound(dir.File("blip.wav"));
  ASSERT_TRUE(blip);

  std::vector<SlotHandle> slots;
  for (int i = 0; i < 1000; ++i) slots.push_back(manager.PlaySound(blip, false));
  EXPECT_FALSE(manager.PlaySound(blip, false));
  manager.GetSlot(slots[7])->ApplyLooping(true);
  // Past the blip's 0.05 s: the 999 one-shots end at the next Update, and only the looping slot 7
  // stays.
  now = 0.1;
  manager.Update();
  EXPECT_EQ(manager.GetPlayingSlotCount(), 1);
  EXPECT_NE(manager.GetSlot(slots[7]), nullptr);
  EXPECT_EQ(manager.GetSlot(slots[8]), nullptr);
  EXPECT_TRUE(manager.PlaySound(blip, false));
  manager.Shutdown();
}

}  // namespace
