#include "Audio/AudioSettings.h"

#include <algorithm>

AudioSettings& AudioSettings::GetInstance() {
  static AudioSettings instance;
  return instance;
}

void AudioSettings::SetEffectsVolume(float volume) { m_effectsVolume = ClampVolume(volume); }

void AudioSettings::SetMusicVolume(float volume) { m_musicVolume = ClampVolume(volume); }

void AudioSettings::AddEmitter(SoundEmitter* emitter) {
  RemoveEmitter(emitter);
  m_emitters.push_back(emitter);
}

void AudioSettings::RemoveEmitter(SoundEmitter* emitter) {
  m_emitters.erase(std::remove(m_emitters.begin(), m_emitters.end(), emitter), m_emitters.end());
}
