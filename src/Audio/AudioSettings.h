#pragma once

#include <vector>

class SoundEmitter;

// The two global volumes, effects (positional sounds) and music (the others), and every live emitter.
class AudioSettings {
 public:
  // The instance, made on first use.
  static AudioSettings& GetInstance();

  // Stores the effects volume clamped to [0, 1] (NaN is 0) and gives it to every positional sound.
  void SetEffectsVolume(float volume);
  // Stores the music volume clamped to [0, 1] (NaN is 0) and gives it to every other sound.
  void SetMusicVolume(float volume);
  // The volume of positional sounds, in [0, 1].
  float GetEffectsVolume() const { return m_effectsVolume; }
  // The volume of the other sounds, in [0, 1].
  float GetMusicVolume() const { return m_musicVolume; }

  // The window's focus changed: while it is away every playing sound is silent; on return each plays at its own
  // volume clamped to [0, 1], at most its effects or music volume, and silent while that group is muted.
  void OnWindowFocus(bool focused);

  // Lists an emitter once, at the end; an emitter listed before moves there.
  void AddEmitter(SoundEmitter* emitter);
  // Takes the emitter off the list.
  void RemoveEmitter(SoundEmitter* emitter);
  // Every live emitter in creation order.
  const std::vector<SoundEmitter*>& GetEmitters() const { return m_emitters; }

  // Clamps a volume to [0, 1]; NaN becomes 0.
  static float ClampVolume(float volume) { return volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f; }

 private:
  AudioSettings() = default;
  void PushVolume(bool positional, float volume);

  float m_effectsVolume = 1.0f;
  float m_musicVolume = 1.0f;
  std::vector<SoundEmitter*> m_emitters;
};
