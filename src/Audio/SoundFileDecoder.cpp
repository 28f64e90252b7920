#include "Audio/SoundFileDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

int16_t ToPcm16(float value) {
  const float clamped = std::clamp(value, -1.0f, 1.0f);
  return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

}  // namespace

std::optional<DecodedSound> SoundFileDecoder::Decode(const std::string& path, bool mono, std::string& error) {
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) {
    error = sf_strerror(nullptr);
    return std::nullopt;
  }
  if (info.channels <= 0 || info.samplerate <= 0 || info.frames <= 0) {
    error = "the file holds no audio";
    return std::nullopt;
  }

  std::vector<float> interleaved(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t framesRead = sf_readf_float(file.get(), interleaved.data(), info.frames);
  if (framesRead <= 0) {
    error = "the audio data could not be decoded";
    return std::nullopt;
  }

  DecodedSound sound;
  sound.sampleRate = info.samplerate;
  sound.frames = framesRead;
  const int inChannels = info.channels;
  sound.channels = mono ? 1 : std::min(inChannels, 2);
  sound.samples.resize(static_cast<size_t>(framesRead) * static_cast<size_t>(sound.channels));

  for (sf_count_t frame = 0; frame < framesRead; ++frame) {
    const float* in = &interleaved[static_cast<size_t>(frame) * static_cast<size_t>(inChannels)];
    int16_t* out = &sound.samples[static_cast<size_t>(frame) * static_cast<size_t>(sound.channels)];
    if (sound.channels == inChannels) {
      for (int c = 0; c < inChannels; ++c) out[c] = ToPcm16(in[c]);
    } else if (sound.channels == 1) {
      float sum = 0.0f;
      for (int c = 0; c < inChannels; ++c) sum += in[c];
      out[0] = ToPcm16(sum / static_cast<float>(inChannels));
    } else {
      // More than two channels into stereo: even channels left, odd channels right.
      float left = 0.0f, right = 0.0f;
      for (int c = 0; c < inChannels; ++c) (c % 2 == 0 ? left : right) += in[c];
      const float perSide = static_cast<float>((inChannels + 1) / 2);
      out[0] = ToPcm16(left / perSide);
      out[1] = ToPcm16(right / static_cast<float>(inChannels / 2));
    }
  }
  return sound;
}
