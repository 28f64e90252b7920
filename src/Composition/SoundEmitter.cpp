/*
 * Gives a game object a set of sounds addressed by key and keeps them in step with the object and
 * the audio settings. Sounds enter the map through AddSound, whether from code, a first Play, the
 * editor panel or a scene file, and nothing removes them before the emitter dies. AudioSettings
 * holds the list of emitters, which RefreshAll walks once a frame to move or release their
 * channels.
 */
#include "Composition/SoundEmitter.h"

#include <imgui.h>

#include "Audio/AudioSettings.h"
#include "Composition/JsonHelpers.h"
#include "Core/Log.h"

namespace {

// The effect sounds the editor offers, under "data/sfx/" with the ".mp3" ending.
const char* const kEditorSoundNames[] = {
    "Aim_Cannon",   "Aim_Mortar",    "Barrel_Explosion",  "Barrel_Shooting", "Cannon_Shoot", "Carraca",
    "Change_Cannon", "Damaged",      "Mortar_Shoot",      "Sail_Initial",    "Sailing",      "Sails",
    "Tilt",         "Torpedo_Beeps", "Torpedo_Explosion", "Torpedo_Launch",  "Turret_Shoot", "Wick"};

}  // namespace

SoundEmitter::SoundEmitter() { AudioSettings::GetInstance().AddEmitter(this); }

SoundEmitter::~SoundEmitter() {
  // Cleared explicitly because members are destroyed only after this body, which would stop the
  // channels after the emitter had left the list.
  m_sounds.clear();  // each sound stops its channel
  AudioSettings::GetInstance().RemoveEmitter(this);
}

void SoundEmitter::AddSound(const std::string& key, const std::string& path) {
  ENGINE_ASSERT(key != "");
  // Builds the sound inside the map, as SoundData cannot be copied. For a key already present no
  // SoundData is built, so the file is not loaded again.
  m_sounds.try_emplace(key, path);
}

// The setters run before the sound has a channel, so they only store values, which SoundData::Play
// then applies. A second call with the same key skips them and keeps later changes.
void SoundEmitter::Play(const std::string& key) {
  auto found = m_sounds.find(key);
  if (found == m_sounds.end()) {
    AddSound(key, key);
    found = m_sounds.find(key);
    SoundData& added = found->second;
    added.SetVolume(AudioSettings::GetInstance().GetEffectsVolume());
    added.SetPaused(false);
    added.SetLooping(false);
    added.SetPositional(true);
  }
  found->second.Play(owner);
}

// The pointer stays valid while other sounds are added, since map nodes do not move.
SoundData* SoundEmitter::GetSound(const std::string& key) {
  const auto found = m_sounds.find(key);
  return found == m_sounds.end() ? nullptr : &found->second;
}

void SoundEmitter::SetVolume(const std::string& key, float volume) {
  if (SoundData* sound = GetSound(key)) sound->SetVolume(volume);
}

void SoundEmitter::SetPaused(const std::string& key, bool paused) {
  if (SoundData* sound = GetSound(key)) sound->SetPaused(paused);
}

void SoundEmitter::SetLooping(const std::string& key, bool looping) {
  if (SoundData* sound = GetSound(key)) sound->SetLooping(looping);
}

void SoundEmitter::SetPositional(const std::string& key, bool positional) {
  if (SoundData* sound = GetSound(key)) sound->SetPositional(positional);
}

void SoundEmitter::RefreshAll() {
  for (SoundEmitter* emitter : AudioSettings::GetInstance().GetEmitters()) {
    // Sounds of a disabled emitter are not moved and keep their handle until the emitter is
    // enabled again.
    if (!emitter->enabled) continue;
    for (auto& [key, sound] : emitter->m_sounds) sound.Refresh(emitter->owner);
  }
}

void SoundEmitter::Edit() {
  if (!ImGui::CollapsingHeader("AddSound")) return;
  for (const char* name : kEditorSoundNames) {
    if (!ImGui::Selectable(name)) continue;
    const std::string path = std::string("data/sfx/") + name + ".mp3";
    // The path is also the key, exactly as Play would enter it, so a later
    // Play("data/sfx/Wick.mp3") finds this entry. Picking a name that is already there adds
    // nothing, but the calls below reset its volume and flags.
    AddSound(path, path);
    SoundData& sound = *GetSound(path);
    sound.SetVolume(AudioSettings::GetInstance().GetEffectsVolume());
    sound.SetPaused(false);
    sound.SetLooping(false);
    sound.SetPositional(true);
  }
}

void SoundEmitter::FromJson(nlohmann::json& value) {
  nlohmann::json& entries = value["SoundData"];
  if (entries.is_null()) return;
  const AudioSettings& settings = AudioSettings::GetInstance();
  // Anything but an array is a type error, which the file loader reports with the file's name.
  for (nlohmann::json& entry : entries.get_ref<nlohmann::json::array_t&>()) {
    std::string key;
    // Without this test, indexing a string or number would throw and end the whole load; here such
    // an entry is skipped with the warning.
    if (entry.is_object()) ReadString(entry["Key"], key);
    if (key.empty()) {
      Log::CoreWarn("SoundEmitter: a \"SoundData\" entry without a \"Key\" is skipped");
      continue;
    }
    // Must be asked before AddSound, after which the key is always present. If a key occurs twice,
    // the second entry overwrites the settings it names but leaves the volume the first one set.
    const bool added = m_sounds.count(key) == 0;
    AddSound(key, key);
    SoundData& sound = m_sounds.at(key);
    // Has to precede the volume choice, which depends on the positional flag read here.
    sound.FromJson(entry);
    // A stored sound starts at the volume its slider gives it, as a sound keyed at play time does.
    if (added) sound.SetVolume(sound.m_isPositional ? settings.GetEffectsVolume() : settings.GetMusicVolume());
  }
}

void SoundEmitter::ToJson(nlohmann::json& value) {
  // Starts as an array, so an emitter without sounds writes [] and not null.
  nlohmann::json entries = nlohmann::json::array();
  for (auto& [key, sound] : m_sounds) {
    nlohmann::json entry;
    // The key is the only name stored for the sound, and FromJson uses it as the path too.
    entry["Key"] = key;
    entry["Rtti Type"] = "SoundData";
    sound.ToJson(entry);
    entries.push_back(std::move(entry));
  }
  value["SoundData"] = std::move(entries);
}
