/*
 * Ties a decoded sound to its system: the destructor has the owner delete the buffer, unless
 * Release has already cleared the owner.
 */
#include "Audio/AudioSound.h"

#include <utility>

#include "Audio/AudioSystem.h"

AudioSound::AudioSound(AudioSystem* owner, std::string path, int channels, int sampleRate, int64_t frames,
                       ALuint buffer)
    : m_owner(owner),
      m_path(std::move(path)),
      m_channels(channels),
      m_sampleRate(sampleRate),
      m_frames(frames),
      m_buffer(buffer) {}

AudioSound::~AudioSound() {
  if (m_owner) m_owner->ForgetSound(*this);
}
