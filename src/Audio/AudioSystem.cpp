/*
 * Runs a fixed pool of logical channels over a smaller or equal number of OpenAL sources.
 * PlaySound gives a channel a source if one is free; a channel without one is virtual, its
 * position worked out from the clock so that it can become audible later at the right place.
 * Update frees ended channels, then hands sources to the loudest ones, then sets the single reverb
 * effect from the zone that weighs most at the listener. Handles carry an index and a generation,
 * which Resolve checks. Without a device the same bookkeeping runs on the clock alone.
 */
#include "Audio/AudioSystem.h"

#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>

#include <glm/geometric.hpp>

#include "Audio/SoundFileDecoder.h"
#include "Core/Log.h"

namespace {

constexpr int kDefaultVoiceLimit = 256;
constexpr float kSpeedOfSound = 343.3f;
// Distances from here on mean "not attenuated": the game passes the largest float for that.
constexpr float kUnattenuatedDistance = FLT_MAX / 2.0f;

// The steady clock does not jump when the system time is changed, so virtual positions cannot run
// backwards.
double WallClockSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

float ClampVolume(float volume) {
  if (!(volume > 0.0f)) return 0.0f;  // also NaN
  return std::min(volume, 1.0f);
}

// Amplitude gain, hence the 20: 0 dB gives 1, -20 dB gives 0.1.
float DecibelsToGain(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

}  // namespace

AudioSystem::~AudioSystem() { Release(); }

bool AudioSystem::Init(int maxChannels) {
  // Only a second Init or a limit below 1 fails here; a missing device does not, it merely leaves
  // the system silent.
  if (m_initialised || maxChannels <= 0) return false;
  Output output;
  output.device = alcOpenDevice(nullptr);
  if (output.device) {
    output.context = alcCreateContext(output.device, nullptr);
    if (!output.context) {
      alcCloseDevice(output.device);
      output.device = nullptr;
    }
  }
  if (!output.device) Log::CoreWarn("No audio device could be opened; the game runs without sound");
  const bool started = Start(maxChannels, output);
  // Set after Start, which clears the flag. Release closes the device and context only when they
  // were opened here; an output passed in by the caller stays the caller's.
  m_ownsOutput = output.device != nullptr;
  return started;
}

bool AudioSystem::Init(int maxChannels, const Output& output) {
  if (m_initialised || maxChannels <= 0) return false;
  return Start(maxChannels, output);
}

bool AudioSystem::Start(int maxChannels, const Output& output) {
  // Device and context count only as a pair, so the rest of the code can test m_device alone.
  m_device = output.device && output.context ? output.device : nullptr;
  m_context = m_device ? output.context : nullptr;
  m_ownsOutput = false;
  m_clock = output.clock;
  m_wallClockStart = WallClockSeconds();

  m_channels.assign(static_cast<size_t>(maxChannels), Channel{});
  m_freeChannels.clear();
  // Filled in descending order because PlaySound takes from the back: with 3 channels the stack is
  // 2, 1, 0 and the first play gets channel 0.
  for (int i = maxChannels - 1; i >= 0; --i) m_freeChannels.push_back(static_cast<uint32_t>(i));
  m_active.clear();
  m_active.reserve(static_cast<size_t>(maxChannels));

  m_maxVoices = 0;
  if (m_device) {
    alcMakeContextCurrent(m_context);
    ALCint mono = 0, stereo = 0;
    alcGetIntegerv(m_device, ALC_MONO_SOURCES, 1, &mono);
    alcGetIntegerv(m_device, ALC_STEREO_SOURCES, 1, &stereo);
    m_maxVoices = mono + stereo > 0 ? mono + stereo : kDefaultVoiceLimit;
    // The caller can lower the device's number but not raise it: 256 sources with maxVoices 32
    // give 32, with maxVoices 1000 still 256.
    if (output.maxVoices > 0) m_maxVoices = std::min(m_maxVoices, output.maxVoices);
    m_hasEfx = alcIsExtensionPresent(m_device, "ALC_EXT_EFX") == ALC_TRUE;
    // EstimatedGain repeats this model's formula to rank channels, so the two have to change
    // together.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }
  // Set before the next call, which returns early on a system that is not initialised.
  m_initialised = true;
  Set3DSettings(1.0f, 1.0f, 1.0f);
  return true;
}

void AudioSystem::Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) {
  if (!m_initialised) return;
  m_rolloffScale = std::max(rolloffScale, 0.0f);
  if (!m_device) return;
  alDopplerFactor(std::max(dopplerScale, 0.0f));
  // A unit of distanceFactor metres makes sound travel fewer units per second.
  alSpeedOfSound(kSpeedOfSound / std::max(distanceFactor, 1e-6f));
}

void AudioSystem::Release() {
  if (!m_initialised) return;
  // Another system may have made its own context current since.
  if (m_device) alcMakeContextCurrent(m_context);
  while (!m_active.empty()) FreeChannel(m_active.back());
  if (m_device) {
    // Freeing the channels has put the sources on this list with their buffers detached, so they
    // can go in one call and the sound buffers can be deleted after them.
    if (!m_freeSources.empty()) alDeleteSources(static_cast<ALsizei>(m_freeSources.size()), m_freeSources.data());
    if (m_effectSlot) alDeleteAuxiliaryEffectSlots(1, &m_effectSlot);
    if (m_effect) alDeleteEffects(1, &m_effect);
  }
  for (AudioSound* sound : m_sounds) {
    if (m_device && sound->m_buffer) alDeleteBuffers(1, &sound->m_buffer);
    sound->m_buffer = 0;
    // Callers may hold a sound longer than the system lives; without an owner its destructor no
    // longer calls back here.
    sound->m_owner = nullptr;
  }
  m_sounds.clear();
  if (m_device && m_ownsOutput) {
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
  }
  m_device = nullptr;
  m_context = nullptr;
  m_ownsOutput = false;
  m_channels.clear();
  m_freeChannels.clear();
  m_freeSources.clear();
  m_sourceCount = 0;
  m_voiceCount = 0;
  m_zones.clear();
  m_hasEfx = false;
  m_eaxReverb = false;
  m_listenerPosition = glm::vec3(0.0f);
  m_effect = 0;
  m_effectSlot = 0;
  m_loadedProperties.reset();
  // No computed gain is negative, so -1 makes the next comparison in UpdateReverb fail and the
  // gain be written.
  m_effectSlotGain = -1.0f;
  m_initialised = false;
}

// Channels and zones draw from this one counter. Zero is skipped on wrap-around because it marks a
// freed entry.
uint32_t AudioSystem::NextGeneration() {
  // Never reset, not even by Release, so a handle from an earlier play or run never matches again.
  if (++m_lastGeneration == 0) ++m_lastGeneration;
  return m_lastGeneration;
}

// A supplied clock has to count in seconds, since PlaybackFrames multiplies time differences by
// the sample rate.
double AudioSystem::Now() const { return m_clock ? m_clock() : WallClockSeconds() - m_wallClockStart; }

void AudioSystem::Update() {
  if (!m_initialised) return;
  const double now = Now();
  // Ended channels go first, so that their sources are free for the channels waiting in
  // AssignVoices. Both steps use the same time.
  ReclaimEndedChannels(now);
  AssignVoices(now);
  UpdateReverb();
}

// ---- sounds

std::shared_ptr<AudioSound> AudioSystem::CreateSound(const std::string& path, bool positional) {
  if (!m_initialised) return nullptr;
  std::string error;
  std::optional<DecodedSound> decoded = SoundFileDecoder::Decode(path, positional, error);
  return CreateDecodedSound(path, std::move(decoded), error);
}

std::shared_ptr<AudioSound> AudioSystem::CreateDecodedSound(const std::string& path,
                                                            std::optional<DecodedSound> decoded, std::string error) {
  if (!m_initialised) return nullptr;
  ALuint buffer = 0;
  if (decoded && m_device) {
    // Clears any older error, so the check after the upload reports only these calls.
    alGetError();
    alGenBuffers(1, &buffer);
    const ALenum format = decoded->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(buffer, format, decoded->samples.data(),
                 static_cast<ALsizei>(decoded->samples.size() * sizeof(int16_t)), decoded->sampleRate);
    // A refused upload empties decoded and so takes the same failure path as a file that could not
    // be decoded.
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      decoded.reset();
      error = "the audio device refused its data";
    }
  }
  if (!decoded) {
    // The insert succeeds only the first time, so a path that keeps failing is logged once.
    // Release leaves this set alone.
    if (m_reportedPaths.insert(path).second)
      Log::CoreError("Sound file \"" + path + "\" could not be loaded: " + error);
    return nullptr;
  }
  std::shared_ptr<AudioSound> sound(
      new AudioSound(this, path, decoded->channels, decoded->sampleRate, decoded->frames, buffer));
  // The set holds plain pointers and keeps no sound alive; a sound takes itself out through
  // ForgetSound when its last user lets go.
  m_sounds.insert(sound.get());
  return sound;
}

void AudioSystem::ForgetSound(AudioSound& sound) {
  // A playing channel shares ownership of its sound, and FreeChannel detaches the buffer before
  // dropping that share, so no source still uses the buffer here.
  if (m_device && sound.m_buffer) alDeleteBuffers(1, &sound.m_buffer);
  sound.m_buffer = 0;
  m_sounds.erase(&sound);
}

// ---- channels

AudioSystem::Channel* AudioSystem::Resolve(const AudioChannel& handle) {
  // Casting const away is valid because this overload runs on a system that is not const.
  return const_cast<Channel*>(static_cast<const AudioSystem*>(this)->Resolve(handle));
}

const AudioSystem::Channel* AudioSystem::Resolve(const AudioChannel& handle) const {
  if (handle.m_system != this || handle.m_index >= m_channels.size()) return nullptr;
  const Channel& channel = m_channels[handle.m_index];
  return channel.active && channel.generation == handle.m_generation ? &channel : nullptr;
}

AudioChannel AudioSystem::PlaySound(std::shared_ptr<const AudioSound> sound, bool paused) {
  if (!m_initialised || !sound || m_freeChannels.empty()) return AudioChannel();
  const uint32_t index = m_freeChannels.back();
  m_freeChannels.pop_back();
  Channel& channel = m_channels[index];
  // Wipes the volume, looping and 3D state left by the previous play on this channel.
  channel = Channel{};
  channel.generation = NextGeneration();
  channel.active = true;
  channel.sound = std::move(sound);
  channel.paused = paused;
  channel.minDistance = channel.maxDistance = FLT_MAX;
  const double now = Now();
  channel.syncTime = now;
  channel.startOrder = m_nextStartOrder++;
  // Remembering its place in m_active lets FreeChannel remove the channel without a search.
  channel.activeIndex = m_active.size();
  m_active.push_back(index);
  if (!paused) {
    // A new sound takes a free source at once; when none is free it competes at the next update.
    if (ALuint source = AcquireSource()) BindSource(channel, source, now);
  }
  return AudioChannel(this, index, channel.generation);
}

void AudioSystem::FreeChannel(uint32_t index) {
  Channel& channel = m_channels[index];
  if (channel.source) {
    // The source is rewound first, because OpenAL refuses to change the buffer of a playing or
    // paused source.
    alSourceRewind(channel.source);
    alSourcei(channel.source, AL_BUFFER, 0);
    // The source is kept for reuse rather than deleted, so m_sourceCount stays as it is.
    m_freeSources.push_back(channel.source);
    channel.source = 0;
    --m_voiceCount;
  }
  channel.sound.reset();
  channel.active = false;
  channel.generation = 0;
  const size_t position = channel.activeIndex;
  // The last entry fills the gap: freeing channel 7 from {4, 7, 9} leaves {4, 9}, and channel 9
  // now records position 1. If the freed entry is itself the last, this changes nothing before the
  // pop.
  m_active[position] = m_active.back();
  m_channels[m_active[position]].activeIndex = position;
  m_active.pop_back();
  m_freeChannels.push_back(index);
}

// Meaningful only while the channel has no source, because a bound source keeps its own position.
// An offset of 1000 frames synced 0.5 s ago at 44100 Hz gives 23050. The result is not wrapped for
// loops; callers do that.
double AudioSystem::PlaybackFrames(const Channel& channel, double now) const {
  double frames = channel.offsetFrames;
  if (!channel.paused) frames += (now - channel.syncTime) * channel.sound->GetSampleRate();
  return frames;
}

bool AudioSystem::HasEnded(const Channel& channel, double now) const {
  if (channel.source) {
    // A bound source decides for itself; a paused one reports AL_PAUSED and so has not ended. A
    // failed query leaves AL_STOPPED and counts as ended.
    ALint state = AL_STOPPED;
    alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
  }
  return !channel.looping && PlaybackFrames(channel, now) >= static_cast<double>(channel.sound->GetFrameCount());
}

// Folds the time played so far into offsetFrames. It has to run before paused or looping changes,
// as PlaybackFrames applies the current state to all the time since syncTime: a channel paused
// after 2 s without this would lose those 2 s.
void AudioSystem::SyncVirtualPosition(Channel& channel, double now) {
  if (channel.source) return;
  double frames = PlaybackFrames(channel, now);
  if (channel.looping) frames = std::fmod(frames, static_cast<double>(channel.sound->GetFrameCount()));
  channel.offsetFrames = frames;
  channel.syncTime = now;
}

void AudioSystem::StopChannel(const AudioChannel& handle) {
  if (Resolve(handle)) FreeChannel(handle.m_index);
}

void AudioSystem::SetChannelPaused(const AudioChannel& handle, bool paused) {
  Channel* channel = Resolve(handle);
  if (!channel || channel->paused == paused) return;
  const double now = Now();
  // An ended channel is left for Update to free; alSourcePlay on a stopped source would start the
  // sound again from its beginning.
  if (HasEnded(*channel, now)) return;
  SyncVirtualPosition(*channel, now);
  channel->paused = paused;
  if (channel->source) {
    if (paused) alSourcePause(channel->source);
    else alSourcePlay(channel->source);
  } else if (!paused) {
    // With no source free the channel stays virtual and competes in the next AssignVoices.
    if (ALuint source = AcquireSource()) BindSource(*channel, source, now);
  }
}

void AudioSystem::SetChannelVolume(const AudioChannel& handle, float volume) {
  Channel* channel = Resolve(handle);
  if (!channel) return;
  // Stored even when the channel is virtual; BindSource applies it once a source is found. The 3D
  // attributes and looping work the same way.
  channel->volume = ClampVolume(volume);
  ApplySourceGain(*channel);
}

void AudioSystem::SetChannelLoopCount(const AudioChannel& handle, int loopCount) {
  Channel* channel = Resolve(handle);
  if (!channel) return;
  const double now = Now();
  // Without this check, switching looping on would bring back a virtual channel that had already
  // run out.
  if (HasEnded(*channel, now)) return;
  SyncVirtualPosition(*channel, now);
  // The number itself is not kept: 0 plays once, and any other value, such as 1 or -1, repeats
  // until stopped.
  channel->looping = loopCount != 0;
  ApplySourceLooping(*channel);
}

void AudioSystem::SetChannel3DAttributes(const AudioChannel& handle, const glm::vec3& position,
                                         const glm::vec3& velocity) {
  Channel* channel = Resolve(handle);
  if (!channel) return;
  channel->position = position;
  channel->velocity = velocity;
  ApplySource3D(*channel);
}

void AudioSystem::SetChannel3DMinMaxDistance(const AudioChannel& handle, float minDistance, float maxDistance) {
  Channel* channel = Resolve(handle);
  if (!channel) return;
  // std::max would let a NaN in its first argument through, so NaN is tested separately. The
  // maximum never falls below the minimum: 5 and 3 become 5 and 5.
  channel->minDistance = std::isnan(minDistance) ? 0.0f : std::max(minDistance, 0.0f);
  channel->maxDistance = std::isnan(maxDistance) ? channel->minDistance : std::max(maxDistance, channel->minDistance);
  channel->attenuated = channel->minDistance < kUnattenuatedDistance;
  ApplySource3D(*channel);
}

void AudioSystem::SetChannel3DDopplerLevel(const AudioChannel& handle, float level) {
  Channel* channel = Resolve(handle);
  if (!channel) return;
  channel->dopplerLevel = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 5.0f);
  ApplySource3D(*channel);
}

bool AudioSystem::IsChannelPlaying(const AudioChannel& handle) const {
  const Channel* channel = Resolve(handle);
  // Asks for the end directly, so a sound that ran out since the last Update already reports false
  // although its handle still resolves.
  return channel && !HasEnded(*channel, Now());
}

// ---- real sources

ALuint AudioSystem::AcquireSource() {
  // Returned sources are reused first; new ones are generated on demand up to m_maxVoices. A
  // result of 0 means none is available.
  if (!m_freeSources.empty()) {
    const ALuint source = m_freeSources.back();
    m_freeSources.pop_back();
    return source;
  }
  if (!m_device || m_sourceCount >= m_maxVoices) return 0;
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR || source == 0) {
    // Lowering the limit to what was really made stops further attempts and makes AssignVoices
    // rank for the true number.
    m_maxVoices = m_sourceCount;  // the device gives no more
    return 0;
  }
  ++m_sourceCount;
  return source;
}

void AudioSystem::BindSource(Channel& channel, ALuint source, double now) {
  const auto length = static_cast<double>(channel.sound->GetFrameCount());
  double frames = PlaybackFrames(channel, now);
  // Keeps the start inside the sound, as OpenAL refuses an offset past its end. For 100000 frames,
  // a loop at 250000 resumes at 50000, and a one-shot at 100200 starts at 99999.
  frames = channel.looping ? std::fmod(frames, length) : std::min(frames, length - 1.0);
  // Set before the Apply calls, which skip a channel without a source, and after PlaybackFrames,
  // which needs the virtual position.
  channel.source = source;
  ++m_voiceCount;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(channel.sound->m_buffer));
  alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
  ApplySourceGain(channel);
  ApplySource3D(channel);
  ApplySourceLooping(channel);
  if (m_hasEfx)
    alSource3i(source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(m_effectSlot), 0, AL_FILTER_NULL);
  // The offset needs the buffer attached first; set before the play call, it decides where
  // playback starts.
  alSourcei(source, AL_SAMPLE_OFFSET, static_cast<ALint>(frames));
  if (!channel.paused) alSourcePlay(source);
}

void AudioSystem::UnbindSource(Channel& channel, double now) {
  ALint offset = 0;
  // Read before the rewind, which would reset it to 0. Together with the new syncTime it lets the
  // channel continue virtually from the same frame.
  alGetSourcei(channel.source, AL_SAMPLE_OFFSET, &offset);
  alSourceRewind(channel.source);
  alSourcei(channel.source, AL_BUFFER, 0);
  m_freeSources.push_back(channel.source);
  channel.source = 0;
  --m_voiceCount;
  channel.offsetFrames = offset;
  channel.syncTime = now;
}

void AudioSystem::ApplySourceGain(const Channel& channel) const {
  if (channel.source) alSourcef(channel.source, AL_GAIN, channel.volume);
}

void AudioSystem::ApplySource3D(const Channel& channel) const {
  if (!channel.source) return;
  // The doppler level works by scaling the velocity: at 0 the source counts as standing still, and
  // only the listener's motion can shift its pitch.
  const glm::vec3 velocity = channel.velocity * channel.dopplerLevel;
  alSource3f(channel.source, AL_POSITION, channel.position.x, channel.position.y, channel.position.z);
  alSource3f(channel.source, AL_VELOCITY, velocity.x, velocity.y, velocity.z);
  alSourcef(channel.source, AL_REFERENCE_DISTANCE, channel.minDistance);
  alSourcef(channel.source, AL_MAX_DISTANCE, channel.maxDistance);
  // A rolloff of 0 keeps the gain independent of distance.
  alSourcef(channel.source, AL_ROLLOFF_FACTOR, channel.attenuated ? m_rolloffScale : 0.0f);
}

void AudioSystem::ApplySourceLooping(const Channel& channel) const {
  if (channel.source) alSourcei(channel.source, AL_LOOPING, channel.looping ? AL_TRUE : AL_FALSE);
}

float AudioSystem::EstimatedGain(const Channel& channel) const {
  // Below any real gain, so paused channels rank last and are the first to lose their sources.
  if (channel.paused) return -1.0f;
  // A minimum distance of 0 would give 0 divided by 0 at the listener's own position, and a NaN
  // would break the sort.
  if (!channel.attenuated || channel.minDistance <= 0.0f) return channel.volume;
  const float distance =
      std::clamp(glm::length(channel.position - m_listenerPosition), channel.minDistance, channel.maxDistance);
  // With volume 1, minimum 10, rolloff 1 and distance 40 this is 10 / (10 + 30) = 0.25.
  return channel.volume * channel.minDistance /
         (channel.minDistance + m_rolloffScale * (distance - channel.minDistance));
}

void AudioSystem::ReclaimEndedChannels(double now) {
  // Freeing swaps the last entry into place; walking backwards visits each entry once.
  for (size_t i = m_active.size(); i-- > 0;) {
    const uint32_t index = m_active[i];
    if (HasEnded(m_channels[index], now)) FreeChannel(index);
  }
}

void AudioSystem::AssignVoices(double now) {
  if (m_maxVoices == 0) return;
  bool waiting = false;
  for (uint32_t index : m_active) {
    const Channel& channel = m_channels[index];
    if (!channel.source && !channel.paused) {
      waiting = true;
      break;
    }
  }
  // Sources change hands only when an unpaused channel lacks one, so an ordinary frame skips the
  // sort.
  if (!waiting) return;

  // Rank by audibility, newer first on a tie; the first m_maxVoices unpaused channels get the sources.
  struct Rank {
    float gain;
    uint64_t order;
    uint32_t index;
  };
  std::vector<Rank> ranks;
  ranks.reserve(m_active.size());
  for (uint32_t index : m_active) {
    const Channel& channel = m_channels[index];
    ranks.push_back({EstimatedGain(channel), channel.startOrder, index});
  }
  std::sort(ranks.begin(), ranks.end(), [](const Rank& a, const Rank& b) {
    return a.gain != b.gain ? a.gain > b.gain : a.order > b.order;
  });
  const size_t wanted = std::min(ranks.size(), static_cast<size_t>(m_maxVoices));
  // Losers give up their sources before winners ask for them, as all may be in use. With 2 voices
  // and gains 0.9, 0.5 and 0.2, a source held by the last is released here and picked up by
  // whichever of the others lacks one.
  for (size_t i = wanted; i < ranks.size(); ++i) {
    Channel& channel = m_channels[ranks[i].index];
    if (channel.source) UnbindSource(channel, now);
  }
  for (size_t i = 0; i < wanted; ++i) {
    Channel& channel = m_channels[ranks[i].index];
    if (channel.source || channel.paused) continue;
    const ALuint source = AcquireSource();
    // The device gave fewer sources than expected; the remaining channels stay virtual until a
    // later update.
    if (!source) break;
    BindSource(channel, source, now);
  }
}

void AudioSystem::Set3DListenerAttributes(const glm::vec3& position, const glm::vec3& velocity,
                                          const glm::vec3& forward, const glm::vec3& up) {
  if (!m_initialised) return;
  // Kept even without a device and used by EstimatedGain and UpdateReverb.
  m_listenerPosition = position;
  if (!m_device) return;
  // OpenAL expects both vectors in one array, forward first and then up.
  const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);
  alListenerfv(AL_ORIENTATION, orientation);
}

// ---- reverb

ReverbZone AudioSystem::CreateReverb3D() {
  if (!m_initialised) return ReverbZone();
  // Released entries are reused, so the vector grows only to the largest number of zones alive at
  // once. Handles hold an index, not a pointer, because growing may move the entries.
  auto freeZone = std::find_if(m_zones.begin(), m_zones.end(), [](const Zone& zone) { return !zone.active; });
  if (freeZone == m_zones.end()) freeZone = m_zones.insert(m_zones.end(), Zone{});
  *freeZone = Zone{};
  freeZone->generation = NextGeneration();
  freeZone->active = true;
  return ReverbZone(this, static_cast<uint32_t>(freeZone - m_zones.begin()), freeZone->generation);
}

AudioSystem::Zone* AudioSystem::Resolve(const ReverbZone& handle) {
  if (handle.m_system != this || handle.m_index >= m_zones.size()) return nullptr;
  Zone& zone = m_zones[handle.m_index];
  return zone.active && zone.generation == handle.m_generation ? &zone : nullptr;
}

void AudioSystem::SetZoneProperties(const ReverbZone& handle, const ReverbProperties& properties) {
  if (Zone* zone = Resolve(handle)) zone->properties = properties;
}

void AudioSystem::SetZone3DAttributes(const ReverbZone& handle, const glm::vec3& position, float minDistance,
                                      float maxDistance) {
  Zone* zone = Resolve(handle);
  if (!zone) return;
  zone->position = position;
  zone->minDistance = std::max(minDistance, 0.0f);
  // Equal distances give a hard edge: UpdateReverb then finds a weight of 0 or 1 and never divides
  // by their difference of 0.
  zone->maxDistance = std::max(maxDistance, zone->minDistance);
}

void AudioSystem::ReleaseZone(const ReverbZone& handle) {
  Zone* zone = Resolve(handle);
  if (!zone) return;
  // The entry stays in place so that other zones keep their indices; the next UpdateReverb skips
  // it.
  zone->active = false;
  zone->generation = 0;
}

void AudioSystem::UpdateReverb() {
  if (!m_device || !m_hasEfx) return;
  // The zone nearest to enclosing the listener decides the room; its weight fades the effect in.
  const Zone* strongest = nullptr;
  float weight = 0.0f;
  for (const Zone& zone : m_zones) {
    if (!zone.active) continue;
    const float distance = glm::length(zone.position - m_listenerPosition);
    // Full inside the minimum distance, none from the maximum on, linear between: with 10 and 30,
    // a listener at 25 gets 5 / 20 = 0.25.
    float zoneWeight = 1.0f;
    if (distance >= zone.maxDistance) zoneWeight = 0.0f;
    else if (distance > zone.minDistance)
      zoneWeight = (zone.maxDistance - distance) / (zone.maxDistance - zone.minDistance);
    // The strict comparison leaves strongest empty when no zone reaches the listener, and keeps
    // the earlier zone on a tie.
    if (zoneWeight > weight) {
      weight = zoneWeight;
      strongest = &zone;
    }
  }
  // No effect is created until a zone first reaches the listener. Once the slot exists, the code
  // goes on without a zone so that the gain is set to 0.
  if (!strongest && !m_effectSlot) return;
  if (strongest && !EnsureReverbEffect()) return;
  if (strongest && m_loadedProperties != strongest->properties) LoadReverbEffect(strongest->properties);
  // Half weight with a wet level of -20 dB gives 0.5 × 0.1 = 0.05. Wet levels above 0 dB count as
  // 1.
  const float gain = strongest ? weight * ClampVolume(DecibelsToGain(strongest->properties.wetLevelDb)) : 0.0f;
  if (gain != m_effectSlotGain) {
    alAuxiliaryEffectSlotf(m_effectSlot, AL_EFFECTSLOT_GAIN, gain);
    m_effectSlotGain = gain;
  }
}

bool AudioSystem::EnsureReverbEffect() {
  if (m_effectSlot) return true;
  alGetError();
  alGenEffects(1, &m_effect);
  if (alGetError() != AL_NO_ERROR) {
    // Turns reverb off until the system is started again, instead of trying anew in each update.
    m_hasEfx = false;
    m_effect = 0;
    return false;
  }
  alEffecti(m_effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
  // Reading the error also clears it, so a refused EAX type does not make the check after the slot
  // is generated fail.
  m_eaxReverb = alGetError() == AL_NO_ERROR;
  if (!m_eaxReverb) alEffecti(m_effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
  alGenAuxiliaryEffectSlots(1, &m_effectSlot);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteEffects(1, &m_effect);
    m_effect = 0;
    m_effectSlot = 0;
    m_hasEfx = false;
    return false;
  }
  // Turns off the automatic send adjustment OpenAL would otherwise derive from source and listener
  // positions.
  alAuxiliaryEffectSloti(m_effectSlot, AL_EFFECTSLOT_AUXILIARY_SEND_AUTO, AL_FALSE);
  m_effectSlotGain = -1.0f;
  // Sources bound before the slot existed send to no slot, so they are connected here; later ones
  // are connected by BindSource.
  for (uint32_t index : m_active) {
    const Channel& channel = m_channels[index];
    if (channel.source)
      alSource3i(channel.source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(m_effectSlot), 0, AL_FILTER_NULL);
  }
  return true;
}

void AudioSystem::LoadReverbEffect(const ReverbProperties& p) {
  // Reflections against tail follow the early/late mix; the levels give the generic room at 96 %.
  const float mix = std::clamp(p.earlyLateMixPercent / 100.0f, 0.0f, 1.0f);
  // At 96 % the reflections get 0.04 × 1.25 = 0.05 and the tail 0.96 × 1.31, about 1.26. The
  // limits here and below keep values in the range EFX accepts, as it refuses others.
  const float reflectionsGain = std::clamp((1.0f - mix) * 1.25f, 0.0f, 3.16f);
  const float lateGain = std::clamp(mix * 1.31f, 0.0f, 10.0f);
  const float highCut = std::clamp(p.highCutHz, 20.0f, 20000.0f);
  // Places the cut-off on a logarithmic scale over three decades: 20 Hz gives 0, 2000 Hz about
  // 0.67, 20000 Hz gives 1.
  const float gainHf = std::clamp(std::log10(highCut / 20.0f) / 3.0f, 0.0f, 1.0f);
  const float decay = std::clamp(p.decayTimeMs / 1000.0f, 0.1f, 20.0f);
  const float hfRatio = std::clamp(p.hfDecayRatioPercent / 100.0f, 0.1f, 2.0f);
  const float diffusion = std::clamp(p.diffusionPercent / 100.0f, 0.0f, 1.0f);
  const float density = std::clamp(p.densityPercent / 100.0f, 0.0f, 1.0f);
  const float gainLf = std::clamp(DecibelsToGain(p.lowShelfGainDb), 0.0f, 1.0f);
  const float earlyDelay = std::clamp(p.earlyDelayMs / 1000.0f, 0.0f, 0.3f);
  const float lateDelay = std::clamp(p.lateDelayMs / 1000.0f, 0.0f, 0.1f);
  if (m_eaxReverb) {
    alEffectf(m_effect, AL_EAXREVERB_DENSITY, density);
    alEffectf(m_effect, AL_EAXREVERB_DIFFUSION, diffusion);
    // Held at full gain because the wet level and the fade are applied through the slot's gain in
    // UpdateReverb.
    alEffectf(m_effect, AL_EAXREVERB_GAIN, 1.0f);
    alEffectf(m_effect, AL_EAXREVERB_GAINHF, gainHf);
    alEffectf(m_effect, AL_EAXREVERB_GAINLF, gainLf);
    alEffectf(m_effect, AL_EAXREVERB_DECAY_TIME, decay);
    alEffectf(m_effect, AL_EAXREVERB_DECAY_HFRATIO, hfRatio);
    alEffectf(m_effect, AL_EAXREVERB_REFLECTIONS_GAIN, reflectionsGain);
    alEffectf(m_effect, AL_EAXREVERB_REFLECTIONS_DELAY, earlyDelay);
    alEffectf(m_effect, AL_EAXREVERB_LATE_REVERB_GAIN, lateGain);
    alEffectf(m_effect, AL_EAXREVERB_LATE_REVERB_DELAY, lateDelay);
    alEffectf(m_effect, AL_EAXREVERB_HFREFERENCE, std::clamp(p.hfReferenceHz, 1000.0f, 20000.0f));
    alEffectf(m_effect, AL_EAXREVERB_LFREFERENCE, std::clamp(p.lowShelfFrequencyHz, 20.0f, 1000.0f));
  } else {
    // The standard reverb has no low-frequency gain or reference frequencies, so those values go
    // unused here.
    alEffectf(m_effect, AL_REVERB_DENSITY, density);
    alEffectf(m_effect, AL_REVERB_DIFFUSION, diffusion);
    alEffectf(m_effect, AL_REVERB_GAIN, 1.0f);
    alEffectf(m_effect, AL_REVERB_GAINHF, gainHf);
    alEffectf(m_effect, AL_REVERB_DECAY_TIME, decay);
    alEffectf(m_effect, AL_REVERB_DECAY_HFRATIO, hfRatio);
    alEffectf(m_effect, AL_REVERB_REFLECTIONS_GAIN, reflectionsGain);
    alEffectf(m_effect, AL_REVERB_REFLECTIONS_DELAY, earlyDelay);
    alEffectf(m_effect, AL_REVERB_LATE_REVERB_GAIN, lateGain);
    alEffectf(m_effect, AL_REVERB_LATE_REVERB_DELAY, lateDelay);
  }
  // The slot copies the effect when it is attached, so attach again after each change.
  alAuxiliaryEffectSloti(m_effectSlot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(m_effect));
  // Remembered so that UpdateReverb reloads only when the deciding zone's properties differ.
  m_loadedProperties = p;
}
