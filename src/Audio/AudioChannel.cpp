/*
 * Forwards every handle operation to the AudioSystem that m_system points to, passing the whole
 * handle so that index and generation go along.
 */
#include "Audio/AudioChannel.h"

#include "Audio/AudioSystem.h"

void AudioChannel::Stop() const {
  // The null test stops only handles to no channel; a stale one still reaches the system.
  if (m_system) m_system->StopChannel(*this);
}

void AudioChannel::SetPaused(bool paused) const {
  if (m_system) m_system->SetChannelPaused(*this, paused);
}

// Passes volume on unclamped.
void AudioChannel::SetVolume(float volume) const {
  if (m_system) m_system->SetChannelVolume(*this, volume);
}

void AudioChannel::SetLoopCount(int loopCount) const {
  if (m_system) m_system->SetChannelLoopCount(*this, loopCount);
}

void AudioChannel::Set3DAttributes(const glm::vec3& position, const glm::vec3& velocity) const {
  if (m_system) m_system->SetChannel3DAttributes(*this, position, velocity);
}

void AudioChannel::Set3DMinMaxDistance(float minDistance, float maxDistance) const {
  if (m_system) m_system->SetChannel3DMinMaxDistance(*this, minDistance, maxDistance);
}

void AudioChannel::Set3DDopplerLevel(float level) const {
  if (m_system) m_system->SetChannel3DDopplerLevel(*this, level);
}

// Short-circuits to false for a default-constructed handle, without a system call.
bool AudioChannel::IsPlaying() const { return m_system && m_system->IsChannelPlaying(*this); }
