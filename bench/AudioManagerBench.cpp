// Cost of the frame's audio step with all 1000 slots made and only some of them playing.
#include <benchmark/benchmark.h>

#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Audio/AudioManager.h"

namespace {

// Measures AudioManager::Update with a chosen number of sounds started. One second of a sine tone
// goes to a temporary WAV file, the manager starts on a device and context that the benchmark
// itself opens, and the tone is played as many times as the argument says before timing begins.
// The counters are read while the manager is still up, then teardown runs in reverse order.
void WriteTone(const char* path) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path, SFM_WRITE, &info);
  std::vector<float> tone(44100);
  // 0.0627 radians per sample at 44100 samples per second is 0.0627 * 44100 / 6.2832, about 440
  // Hz.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(0.0627f * static_cast<float>(i));
  sf_writef_float(file, tone.data(), static_cast<sf_count_t>(tone.size()));
  sf_close(file);
}

void BM_AudioStep(benchmark::State& state) {
  // A loopback device mixes only when samples are requested, so no sound hardware is needed.
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, 44100, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  const char* path = "/tmp/naval-bench-tone.wav";
  WriteTone(path);

  AudioManager& manager = AudioManager::GetInstance();
  AudioSystem::Output output;
  output.device = device;
  output.context = context;
  output.clock = [] { return 0.0; };  // time stands still: nothing ends while measuring
  manager.StartUp(output);
  const auto tone = manager.CreateSound(path);
  for (int64_t i = 0; i < state.range(0); ++i) manager.PlaySound(tone, false);

  for (auto _ : state) manager.Update();
  state.counters["playing"] = manager.GetPlayingSlotCount();
  state.counters["voices"] = manager.GetSystem()->GetVoiceCount();

  manager.Shutdown();
  // A context should not be current when destroyed, and the device can close only after its
  // context is gone.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
  std::remove(path);
}
BENCHMARK(BM_AudioStep)->Arg(0)->Arg(4)->Arg(64)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
