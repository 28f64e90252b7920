#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <list>
#include <optional>

#include "Audio/AudioChannel.h"

class GameObject;

// Where a positional sound's owner is and how it moves.
struct SoundPlacement {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};

  // The object's Transform position (the origin without one) and its RigidBody's damped velocity (still
  // without one).
  static SoundPlacement At(const GameObject& object);
};

// One of the AudioManager's reusable channel records: the channel of its last play and the state last applied.
class ChannelSlot {
 public:
  AudioChannel m_channel;  // kept after the channel ends; it then controls nothing
  float m_volume = 1.0f;   // last volume applied, in [0, 1]
  bool m_paused = true;    // last paused state applied
  bool m_looping = false;  // last looping state applied

  // True once a play gave this slot a channel.
  bool HasChannel() const { return static_cast<bool>(m_channel); }
  // With a placement: the channel sounds from there, fading between the distances, with Doppler. Without one
  // it plays at full volume wherever it is, with no Doppler.
  void Update3D(const std::optional<SoundPlacement>& placement, float minDistance, float maxDistance);
  // Applies a volume, clamped to [0, 1] (NaN is 0).
  void ApplyVolume(float volume);
  // Pauses or resumes the channel.
  void ApplyPaused(bool paused);
  // Makes the channel repeat for ever, or end at its end.
  void ApplyLooping(bool looping);

 private:
  friend class AudioManager;
  uint32_t m_generation = 0;  // 0 while free
  bool m_inPlayingList = false;
  std::list<uint32_t>::iterator m_node;  // its node in the free or the playing list
};
