#include "Audio/SoundFileDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

// Samples per decoded block, whatever the channel count.
constexpr sf_count_t kBlockSamples = 16384;
// No sound format stores more frames than this per byte of file (8-bit mono PCM stores one; a lossy stream
// of the lowest bit rate a few dozen), so a header claiming more is not believed for the reservation.
constexpr sf_count_t kMostFramesPerFileByte = 64;

int16_t ToPcm16(float value) {
  const float clamped = std::clamp(value, -1.0f, 1.0f);
  return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

}  // namespace

std::optional<DecodedSound> SoundFileDecoder::Decode(const std::string& path, bool mono, std::string& error) {
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> file;
  {
    // A failed open leaves its reason in the library's one global error, so opens from several threads
    // (the preload's workers) take turns.
    static std::mutex opening;
    std::lock_guard<std::mutex> lock(opening);
    file.reset(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
      error = sf_strerror(nullptr);
      return std::nullopt;
    }
  }
  if (info.channels <= 0 || info.samplerate <= 0) {
    error = "the file holds no audio";
    return std::nullopt;
  }

  DecodedSound sound;
  sound.sampleRate = info.samplerate;
  const int inChannels = info.channels;
  sound.channels = mono ? 1 : std::min(inChannels, 2);
  // The header's frame count is only a hint: a damaged or hostile file may claim far more than it holds, so
  // no more is reserved than its size could hold, and the samples grow with what is really decoded.
  if (info.frames > 0) {
    std::error_code sizeError;
    const auto fileBytes = static_cast<sf_count_t>(std::filesystem::file_size(path, sizeError));
    const sf_count_t plausibleFrames = sizeError ? 0 : fileBytes * kMostFramesPerFileByte;
    sound.samples.reserve(static_cast<size_t>(std::min(info.frames, plausibleFrames)) *
                          static_cast<size_t>(sound.channels));
  }

  // Decode in blocks of a bounded size, so that a long piece of music never sits in memory twice and a
  // header's channel count cannot size the block.
  const sf_count_t blockFrames = std::max<sf_count_t>(1, kBlockSamples / inChannels);
  std::vector<float> block(static_cast<size_t>(blockFrames) * static_cast<size_t>(inChannels));
  sf_count_t framesRead = 0;
  while ((framesRead = sf_readf_float(file.get(), block.data(), blockFrames)) > 0) {
    for (sf_count_t frame = 0; frame < framesRead; ++frame) {
      const float* in = &block[static_cast<size_t>(frame) * static_cast<size_t>(inChannels)];
      if (sound.channels == inChannels) {
        for (int c = 0; c < inChannels; ++c) sound.samples.push_back(ToPcm16(in[c]));
      } else if (sound.channels == 1) {
        float sum = 0.0f;
        for (int c = 0; c < inChannels; ++c) sum += in[c];
        sound.samples.push_back(ToPcm16(sum / static_cast<float>(inChannels)));
      } else {
        // More than two channels into stereo: even channels left, odd channels right.
        float left = 0.0f, right = 0.0f;
        for (int c = 0; c < inChannels; ++c) (c % 2 == 0 ? left : right) += in[c];
        sound.samples.push_back(ToPcm16(left / static_cast<float>((inChannels + 1) / 2)));
        sound.samples.push_back(ToPcm16(right / static_cast<float>(inChannels / 2)));
      }
    }
    sound.frames += framesRead;
  }
  if (sound.frames == 0) {
    error = "the file holds no audio";
    return std::nullopt;
  }
  return sound;
}
