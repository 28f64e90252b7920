#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

#include "Audio/ReverbProperties.h"

class AudioSystem;

// Handle to a sphere of reverb: full effect within its minimum distance of the listener, fading out to none
// at its maximum distance. Stale after Release; a handle must not outlive its system.
class ReverbZone {
 public:
  // A handle to no zone.
  ReverbZone() = default;

  // True for a handle that was given out (it may be released).
  explicit operator bool() const { return m_system != nullptr; }

  // Sets how the zone sounds.
  void SetProperties(const ReverbProperties& properties) const;
  // Places the zone.
  void Set3DAttributes(const glm::vec3& position, float minDistance, float maxDistance) const;
  // Removes the zone from the mix; the handle turns stale.
  void Release() const;

 private:
  friend class AudioSystem;
  ReverbZone(AudioSystem* system, uint32_t index, uint32_t generation)
      : m_system(system), m_index(index), m_generation(generation) {}

  AudioSystem* m_system = nullptr;
  uint32_t m_index = 0;
  uint32_t m_generation = 0;
};
