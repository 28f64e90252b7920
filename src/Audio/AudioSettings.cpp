/*
 * Keeps the effects and music volumes and spreads them over the sounds of the listed emitters. A
 * setter clamps and stores its volume, then pushes it to the sounds of its group; a focus change
 * works out a channel volume for each sound from the stored values.
 */
#include "Audio/AudioSettings.h"

#include <algorithm>

#include "Audio/AudioManager.h"
#include "Composition/SoundEmitter.h"

AudioSettings& AudioSettings::GetInstance() {
  static AudioSettings instance;
  return instance;
}

void AudioSettings::SetEffectsVolume(float volume) {
  m_effectsVolume = ClampVolume(volume);
  PushVolume(true, m_effectsVolume);
}

void AudioSettings::SetMusicVolume(float volume) {
  m_musicVolume = ClampVolume(volume);
  PushVolume(false, m_musicVolume);
}

void AudioSettings::PushVolume(bool positional, float volume) {
  for (SoundEmitter* emitter : m_emitters)
    for (auto& [key, sound] : emitter->GetSounds())
      if (sound.m_isPositional == positional) sound.SetVolume(volume);
}

void AudioSettings::OnWindowFocus(bool focused) {
  const AudioManager& manager = AudioManager::GetInstance();
  for (SoundEmitter* emitter : m_emitters) {
    for (auto& [key, sound] : emitter->GetSounds()) {
      float volume = 0.0f;
      if (focused) {
        const bool muted = sound.m_isPositional ? manager.m_effectsMuted : manager.m_musicMuted;
        const float groupVolume = sound.m_isPositional ? m_effectsVolume : m_musicVolume;
        // The group volume is a ceiling, not a factor: with the group at 0.5, a sound at 0.8 plays
        // at 0.5 and one at 0.3 stays at 0.3.
        volume = muted ? 0.0f : std::min(ClampVolume(sound.m_volume), groupVolume);
      }
      sound.ApplyChannelVolume(volume);
    }
  }
}

void AudioSettings::AddEmitter(SoundEmitter* emitter) {
  // Removing first keeps the emitter from being listed, and its sounds visited, twice.
  RemoveEmitter(emitter);
  m_emitters.push_back(emitter);
}

void AudioSettings::RemoveEmitter(SoundEmitter* emitter) {
  m_emitters.erase(std::remove(m_emitters.begin(), m_emitters.end(), emitter), m_emitters.end());
}
