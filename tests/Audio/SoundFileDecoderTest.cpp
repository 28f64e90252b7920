/*
 * Runs the sound decoder on files written on the spot into a scratch folder and checks what comes
 * out: channel count, rate, frames and interleaved 16-bit samples, or no result and an error text.
 * Loudness is compared through a per-channel peak, with a tolerance for rounding and, with MP3,
 * lossy coding.
 */
#include "Audio/SoundFileDecoder.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <fstream>

#include "support/LoopbackAudio.h"
#include "support/ScratchFolder.h"

namespace {

// Starts at the wanted channel and steps by the channel count, so stereo channel 0 reads samples
// 0, 2, 4. The count must be above zero or the loop never ends. No samples give 0.
double Peak(const std::vector<int16_t>& samples, int channels, int channel) {
  int peak = 0;
  for (size_t i = static_cast<size_t>(channel); i < samples.size(); i += static_cast<size_t>(channels))
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return peak / 32767.0;
}

TEST(SoundFileDecoderTest, DecodesWavWithTheChannelsAsked) {
  ScratchFolder dir;
  const std::string path = dir.File("left.wav");
  ASSERT_TRUE(LoopbackAudio::WriteSine(path, 440.0, 0.5, 2, 0.8, 22050));
  struct Case {
    const char* name;
    bool mono;
    int channels;
    double leftPeak;
  };
  // Mixing to mono averages the channels: 0.8 on the left and silence on the right give 0.4.
  const Case cases[] = {{"kept stereo", false, 2, 0.8}, {"mixed to mono", true, 1, 0.4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto sound = SoundFileDecoder::Decode(path, c.mono, error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->channels, c.channels);
    EXPECT_EQ(sound->sampleRate, 22050);
    // Half a second at 22050 Hz; a frame holds one sample per channel, so stereo has 22050
    // samples.
    EXPECT_EQ(sound->frames, 11025);
    EXPECT_EQ(sound->samples.size(), static_cast<size_t>(11025 * c.channels));
    EXPECT_NEAR(Peak(sound->samples, c.channels, 0), c.leftPeak, 0.01);
  }
}

TEST(SoundFileDecoderTest, DecodesMp3) {
  ScratchFolder dir;
  const std::string path = dir.File("tone.mp3");
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  if (!sf_format_check(&info)) GTEST_SKIP() << "this libsndfile cannot write MP3";
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_TRUE(file);
  std::vector<float> tone(44100);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / 44100.0f);
  sf_writef_float(file, tone.data(), static_cast<sf_count_t>(tone.size()));
  sf_close(file);

  std::string error;
  const auto sound = SoundFileDecoder::Decode(path, true, error);
  ASSERT_TRUE(sound) << error;
  // MP3 works in fixed blocks and pads the ends, so the length need not be exactly 44100.
  EXPECT_NEAR(static_cast<double>(sound->frames), 44100.0, 2000.0);
  EXPECT_NEAR(Peak(sound->samples, 1, 0), 0.5, 0.05);
}

TEST(SoundFileDecoderTest, RefusesFilesWithoutAudio) {
  ScratchFolder dir;
  {
    std::ofstream text(dir.File("notes.wav"));
    text << "not a sound";
  }
  {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // Closed without a write, this leaves a WAV header with zero frames, which must count as a
    // failure too.
    sf_close(sf_open(dir.File("empty.wav").c_str(), SFM_WRITE, &info));
  }
  for (const char* name : {"missing.wav", "notes.wav", "empty.wav"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(SoundFileDecoder::Decode(dir.File(name), true, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
