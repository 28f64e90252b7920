#pragma once

#include <map>
#include <string>

#include "Composition/IComp.h"
#include "Composition/SoundData.h"

// The component through which an object makes sound: named sounds, each a file with at most one channel.
// Every live emitter is listed in AudioSettings, which pushes the effects and music volumes to its sounds.
class SoundEmitter : public IComp {
 public:
  // Joins the AudioSettings emitter list.
  SoundEmitter();
  // Stops every sound and leaves the AudioSettings emitter list.
  ~SoundEmitter() override;
  SoundEmitter(const SoundEmitter&) = delete;
  SoundEmitter& operator=(const SoundEmitter&) = delete;

  // Enters a new sound of path under key; an existing key is left untouched. An empty key is a fatal check.
  void AddSound(const std::string& key, const std::string& path);
  // Plays the sound of key at the owner. A key not there yet is added with the key as its path: positional,
  // at the effects volume, not paused, not looping. An existing sound keeps its own settings.
  void Play(const std::string& key);
  // Sets the volume of key's sound (stored unclamped, applied clamped to [0, 1]).
  void SetVolume(const std::string& key, float volume);
  // Pauses or resumes key's sound; also the start state of its next play.
  void SetPaused(const std::string& key, bool paused);
  // Makes key's sound repeat for ever, or end at its end.
  void SetLooping(const std::string& key, bool looping);
  // Makes key's sound an effect placed at the owner (true) or music (false), from its next play or refresh.
  void SetPositional(const std::string& key, bool positional);

  // The sound under key, or none.
  SoundData* GetSound(const std::string& key);
  // Every sound by key, in key order.
  const std::map<std::string, SoundData>& GetSounds() const { return m_sounds; }
  std::map<std::string, SoundData>& GetSounds() { return m_sounds; }

  // Once a frame, after the logic components: every playing sound of every enabled emitter follows its
  // owner, and every finished sound gives its channel slot back.
  static void RefreshAll();

  // The editor panel: adds one of the game's effect sounds under its path.
  void Edit() override;

  // Adds a sound under each "Key" of "SoundData", with the settings stored beside it; an entry without a
  // key is reported and skipped.
  void FromJson(nlohmann::json& value) override;
  // Writes "SoundData": one object per sound in key order with "Key", "Rtti Type" and the sound's keys.
  void ToJson(nlohmann::json& value) override;

 private:
  std::map<std::string, SoundData> m_sounds;
};
