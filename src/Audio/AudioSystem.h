#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "Audio/AudioChannel.h"
#include "Audio/AudioSound.h"
#include "Audio/ReverbProperties.h"
#include "Audio/ReverbZone.h"
#include "Audio/SoundFileDecoder.h"

// The game's sound system on OpenAL Soft: sounds decoded into memory, a fixed number of channels, one
// listener and reverb zones. Channels are virtual: only the most audible playing channels hold one of the
// device's few real sources, the others keep their place in time and take a source back when one frees up.
// Without an output device every operation still keeps the same channel bookkeeping, silently.
// Coordinates are right-handed, as the renderer's: the listener starts at the origin facing -z.
class AudioSystem {
 public:
  // Seconds of output time, for the playback position of channels that hold no real source.
  using Clock = std::function<double()>;

  // Where the system sends its mix.
  struct Output {
    ALCdevice* device = nullptr;    // none: no output, the system runs silently
    ALCcontext* context = nullptr;  // a context of device; the system makes it current and never destroys it
    Clock clock;                    // the device's time; none: the wall clock
    int maxVoices = 0;              // real sources to use at most; 0: as many as the device gives
  };

  AudioSystem() = default;
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Opens the default output device with maxChannels channels; without a device it runs silently.
  // False only when already initialised or maxChannels is not positive.
  bool Init(int maxChannels);
  // Runs on an output the caller opened and keeps (a loopback device in tests), or on none.
  bool Init(int maxChannels, const Output& output);
  // Doppler scale, length of one unit in metres and scale of the distance fall-off.
  void Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
  // Once a frame: ends finished channels, hands real sources to the most audible channels, mixes reverb.
  void Update();
  // Stops everything and frees every OpenAL object; handles given out turn stale.
  void Release();

  // True between Init and Release.
  bool IsInitialised() const { return m_initialised; }
  // True when the mix goes to a device.
  bool HasOutput() const { return m_device != nullptr; }

  // Decodes a WAV or MP3 file; positional sounds are mixed down to mono so that they can be placed in 3D.
  // A missing or broken file gives none and is reported once, with its path.
  std::shared_ptr<AudioSound> CreateSound(const std::string& path, bool positional);
  // CreateSound of what SoundFileDecoder::Decode gave for path (possibly decoded on another thread); none,
  // reported once with error, when decoded is empty.
  std::shared_ptr<AudioSound> CreateDecodedSound(const std::string& path, std::optional<DecodedSound> decoded,
                                                 std::string error);
  // Starts the sound, playing once, at full volume, unattenuated by distance; a paused start waits for
  // SetPaused(false). Gives an empty handle when every channel is in use or there is no sound.
  AudioChannel PlaySound(std::shared_ptr<const AudioSound> sound, bool paused);
  // Places the listener.
  void Set3DListenerAttributes(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& forward,
                               const glm::vec3& up);
  // Makes a reverb zone with the generic room, at the origin, full within 10 and gone at 10000 units.
  ReverbZone CreateReverb3D();

  // Channels playing or paused.
  int GetPlayingChannelCount() const { return static_cast<int>(m_active.size()); }
  // Channels that hold a real source now.
  int GetVoiceCount() const { return m_voiceCount; }
  // Channels in all.
  int GetMaxChannels() const { return static_cast<int>(m_channels.size()); }

 private:
  friend class AudioChannel;
  friend class ReverbZone;
  friend class AudioSound;

  struct Channel {
    uint32_t generation = 0;  // of the current play; 0 while free
    bool active = false;
    std::shared_ptr<const AudioSound> sound;
    bool paused = false;
    bool looping = false;
    float volume = 1.0f;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float dopplerLevel = 1.0f;
    bool attenuated = false;
    ALuint source = 0;      // 0 while virtual
    double offsetFrames = 0.0;  // playback position at syncTime, while virtual
    double syncTime = 0.0;
    uint64_t startOrder = 0;
    size_t activeIndex = 0;
  };

  struct Zone {
    uint32_t generation = 0;  // 0 while free
    bool active = false;
    ReverbProperties properties;
    glm::vec3 position{0.0f};
    float minDistance = 10.0f;
    float maxDistance = 10000.0f;
  };

  bool Start(int maxChannels, const Output& output);
  uint32_t NextGeneration();
  double Now() const;
  Channel* Resolve(const AudioChannel& handle);
  const Channel* Resolve(const AudioChannel& handle) const;
  Zone* Resolve(const ReverbZone& handle);
  double PlaybackFrames(const Channel& channel, double now) const;
  bool HasEnded(const Channel& channel, double now) const;
  void SyncVirtualPosition(Channel& channel, double now);
  void FreeChannel(uint32_t index);
  ALuint AcquireSource();
  void BindSource(Channel& channel, ALuint source, double now);
  void UnbindSource(Channel& channel, double now);
  void ApplySourceGain(const Channel& channel) const;
  void ApplySource3D(const Channel& channel) const;
  void ApplySourceLooping(const Channel& channel) const;
  float EstimatedGain(const Channel& channel) const;
  void ReclaimEndedChannels(double now);
  void AssignVoices(double now);
  void UpdateReverb();
  bool EnsureReverbEffect();
  void LoadReverbEffect(const ReverbProperties& properties);
  void ForgetSound(AudioSound& sound);

  void StopChannel(const AudioChannel& handle);
  void SetChannelPaused(const AudioChannel& handle, bool paused);
  void SetChannelVolume(const AudioChannel& handle, float volume);
  void SetChannelLoopCount(const AudioChannel& handle, int loopCount);
  void SetChannel3DAttributes(const AudioChannel& handle, const glm::vec3& position, const glm::vec3& velocity);
  void SetChannel3DMinMaxDistance(const AudioChannel& handle, float minDistance, float maxDistance);
  void SetChannel3DDopplerLevel(const AudioChannel& handle, float level);
  bool IsChannelPlaying(const AudioChannel& handle) const;
  void SetZoneProperties(const ReverbZone& handle, const ReverbProperties& properties);
  void SetZone3DAttributes(const ReverbZone& handle, const glm::vec3& position, float minDistance,
                           float maxDistance);
  void ReleaseZone(const ReverbZone& handle);

  bool m_initialised = false;
  uint32_t m_lastGeneration = 0;
  ALCdevice* m_device = nullptr;
  ALCcontext* m_context = nullptr;
  bool m_ownsOutput = false;
  Clock m_clock;
  double m_wallClockStart = 0.0;

  std::vector<Channel> m_channels;
  std::vector<uint32_t> m_freeChannels;
  std::vector<uint32_t> m_active;  // indices of playing or paused channels
  uint64_t m_nextStartOrder = 0;

  int m_maxVoices = 0;
  int m_sourceCount = 0;
  int m_voiceCount = 0;
  std::vector<ALuint> m_freeSources;

  float m_rolloffScale = 1.0f;
  glm::vec3 m_listenerPosition{0.0f};

  std::vector<Zone> m_zones;
  bool m_hasEfx = false;
  ALuint m_effect = 0;
  ALuint m_effectSlot = 0;
  bool m_eaxReverb = false;
  std::optional<ReverbProperties> m_loadedProperties;
  float m_effectSlotGain = -1.0f;

  std::unordered_set<AudioSound*> m_sounds;
  std::unordered_set<std::string> m_reportedPaths;
};
