#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

class AudioSystem;

// Handle to one playing sound of an AudioSystem. It turns stale when the sound ends or is stopped: from then
// on every operation does nothing and IsPlaying reports false, even after the system reuses the channel.
// A handle must not outlive its system.
class AudioChannel {
 public:
  // A handle to no channel.
  AudioChannel() = default;

  // True for a handle that was given out (it may be stale).
  explicit operator bool() const { return m_system != nullptr; }

  // Ends the sound; the handle turns stale.
  void Stop() const;
  // Pauses or resumes; a paused channel still counts as playing.
  void SetPaused(bool paused) const;
  // Linear gain, clamped to [0, 1].
  void SetVolume(float volume) const;
  // 0 plays once more to the end, -1 repeats for ever.
  void SetLoopCount(int loopCount) const;
  // World position and velocity (metres, metres per second) for distance and Doppler.
  void Set3DAttributes(const glm::vec3& position, const glm::vec3& velocity) const;
  // Full volume within minDistance, inverse fall-off beyond it, flat from maxDistance on.
  void Set3DMinMaxDistance(float minDistance, float maxDistance) const;
  // Scales the Doppler shift of this channel: 0 none, 1 physical.
  void Set3DDopplerLevel(float level) const;
  // True while the sound plays or is paused; false once it ended or was stopped.
  bool IsPlaying() const;

  // The same channel of the same play.
  bool operator==(const AudioChannel& other) const {
    return m_system == other.m_system && m_index == other.m_index && m_generation == other.m_generation;
  }

 private:
  friend class AudioSystem;
  AudioChannel(AudioSystem* system, uint32_t index, uint32_t generation)
      : m_system(system), m_index(index), m_generation(generation) {}

  AudioSystem* m_system = nullptr;
  uint32_t m_index = 0;
  uint32_t m_generation = 0;
};
