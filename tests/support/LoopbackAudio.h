#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sndfile.h>

#include "Audio/AudioSystem.h"

// An OpenAL Soft loopback device that renders stereo float frames into memory, so audio tests need no sound
// card. Its clock is the number of frames rendered so far.
class LoopbackAudio {
 public:
  static constexpr int kSampleRate = 44100;

  LoopbackAudio() {
    m_device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!m_device) return;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kSampleRate, 0};
    m_context = alcCreateContext(m_device, attributes);
  }
  ~LoopbackAudio() {
    if (m_context) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(m_context);
    }
    if (m_device) alcCloseDevice(m_device);
  }
  LoopbackAudio(const LoopbackAudio&) = delete;
  LoopbackAudio& operator=(const LoopbackAudio&) = delete;

  bool IsOpen() const { return m_context != nullptr; }

  // The output description to hand to AudioSystem::Init.
  AudioSystem::Output Output(int maxVoices = 0) {
    AudioSystem::Output output;
    output.device = m_device;
    output.context = m_context;
    output.clock = [this] { return static_cast<double>(m_framesRendered) / kSampleRate; };
    output.maxVoices = maxVoices;
    return output;
  }

  // Mixes the next frames; interleaved left, right.
  std::vector<float> Render(size_t frames) {
    std::vector<float> samples(frames * 2);
    alcRenderSamplesSOFT(m_device, samples.data(), static_cast<ALCsizei>(frames));
    m_framesRendered += frames;
    return samples;
  }
  // Mixes seconds of output in steps of one game frame, calling update (the frame's audio step) before each.
  template <typename Update>
  std::vector<float> RenderFrames(double seconds, Update update) {
    std::vector<float> all;
    const size_t step = kSampleRate / 60;
    for (size_t done = 0; done < static_cast<size_t>(seconds * kSampleRate); done += step) {
      update();
      std::vector<float> part = Render(step);
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }

  // Root mean square of both channels.
  static double Rms(const std::vector<float>& samples, size_t firstFrame = 0, size_t frameCount = SIZE_MAX) {
    const size_t last = std::min(samples.size() / 2, frameCount == SIZE_MAX ? SIZE_MAX : firstFrame + frameCount);
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = firstFrame * 2; i < last * 2; ++i, ++count) sum += double(samples[i]) * samples[i];
    return count ? std::sqrt(sum / count) : 0.0;
  }
  // Root mean square of one channel (0 left, 1 right).
  static double ChannelRms(const std::vector<float>& samples, int channel) {
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = static_cast<size_t>(channel); i < samples.size(); i += 2, ++count)
      sum += double(samples[i]) * samples[i];
    return count ? std::sqrt(sum / count) : 0.0;
  }

  // Writes a sine tone as a 16-bit WAV file; channels 2 puts the tone in the left channel only.
  static bool WriteSine(const std::string& path, double frequency, double seconds, int channels = 1,
                        double amplitude = 0.5, int sampleRate = kSampleRate) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    const auto frames = static_cast<size_t>(seconds * sampleRate);
    std::vector<float> samples(frames * static_cast<size_t>(channels), 0.0f);
    for (size_t i = 0; i < frames; ++i)
      samples[i * static_cast<size_t>(channels)] =
          static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / sampleRate));
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    return true;
  }

 private:
  ALCdevice* m_device = nullptr;
  ALCcontext* m_context = nullptr;
  size_t m_framesRendered = 0;
};
