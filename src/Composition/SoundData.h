#pragma once

#include <optional>
#include <string>

#include "Audio/ChannelSlot.h"
#include "Audio/SlotHandle.h"
#include "Composition/ISerializable.h"

class GameObject;
struct Sound;

// One named sound of a SoundEmitter: its file, how it plays, and its claim on the channel slot of its last
// play. The claim lapses when the audio step reclaims the slot, so a sound never controls another's channel.
class SoundData : public ISerializable {
 public:
  // Loads the sound file through the AudioManager; a file that does not load leaves a silent sound.
  explicit SoundData(const std::string& path);
  // Stops its channel.
  ~SoundData() override;
  SoundData(const SoundData&) = delete;
  SoundData& operator=(const SoundData&) = delete;

  // Resumes a paused channel; otherwise stops the last channel and plays anew at owner, with the looping
  // flag, the volume clamped to [0, 1], and the 3D settings. Silent without a sound or a free slot.
  void Play(const GameObject* owner);
  // Stores the volume (unclamped) and applies it, clamped, to a held channel.
  void SetVolume(float volume);
  // Stores the paused flag (the start state of the next play) and applies it to a held channel.
  void SetPaused(bool paused);
  // Stores the looping flag and applies it to a held channel.
  void SetLooping(bool looping);
  // Stores the positional flag; it takes effect at the next play or refresh.
  void SetPositional(bool positional) { m_isPositional = positional; }

  // The channel slot of the last play while it is still this sound's, else none.
  ChannelSlot* GetSlot() const;
  // Once a frame: a held channel that still plays follows owner; a finished one gives its slot back.
  void Refresh(const GameObject* owner);
  // Applies volume, clamped, to a held channel without storing it (muting while the window is away).
  void ApplyChannelVolume(float volume) const;

  // Reads "Is Positional", "Min range", "Max range", "Is Paused" and "Is Looping"; missing keys keep values.
  void FromJson(nlohmann::json& value) override;
  // Writes "Is Positional"; only for a positional sound "Min range" and "Max range"; "Is Paused", "Is Looping".
  void ToJson(nlohmann::json& value) override;

  // Where a sound of owner plays from: at owner's position in a network match, else nowhere (unattenuated).
  static std::optional<SoundPlacement> PlacementOf(const GameObject* owner, bool positional);

  Sound* m_sound = nullptr;     // none when the file did not load
  SlotHandle m_slot;            // the claim on the slot of the last play
  bool m_isPositional = false;  // positional sounds are effects, the others music
  float m_minRange = 10.0f;     // 3D distance of full volume
  float m_maxRange = 10000.0f;  // 3D distance from which the volume stays flat
  std::string m_path;           // the sound file
  float m_volume = 1.0f;        // stored unclamped, clamped when applied
  bool m_isPaused = false;      // start state of the next play
  bool m_isLooping = false;     // repeats for ever when set
};
