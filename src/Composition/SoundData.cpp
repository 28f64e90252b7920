/*
 * Plays one sound file on a borrowed channel slot and keeps the settings that outlast each play.
 * Setters store a value and also push it to the slot if the handle still resolves; Play applies
 * the stored values to a new slot, and Refresh updates or releases it each frame. Every access
 * goes through GetSlot, so a lapsed claim turns the channel part of a call into nothing.
 */
#include "Composition/SoundData.h"

#include "Audio/AudioManager.h"
#include "Audio/Sound.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Transform.h"

SoundData::SoundData(const std::string& path) : m_sound(AudioManager::GetInstance().LoadSound(path)), m_path(path) {}

// Only the channel is stopped; m_sound is not released here.
SoundData::~SoundData() { AudioManager::GetInstance().StopChannel(m_slot); }

// Looks the handle up afresh on each call. Callers should not store the pointer, because the slot
// may later serve another sound.
ChannelSlot* SoundData::GetSlot() const { return AudioManager::GetInstance().GetSlot(m_slot); }

void SoundData::Play(const GameObject* owner) {
  AudioManager& manager = AudioManager::GetInstance();
  if (ChannelSlot* held = GetSlot()) {
    // Resuming keeps the position in the sound and leaves m_isPaused alone, so that flag still
    // decides how the next new play starts.
    if (held->m_paused) {
      held->ApplyPaused(false);
      return;
    }
    manager.StopChannel(m_slot);
  }
  // The old claim is dropped before the early return, so a sound without a loaded file ends up
  // holding no slot.
  m_slot = SlotHandle{};
  if (!m_sound) return;
  m_slot = manager.PlaySound(m_sound->sound, m_isPaused);
  // No free slot, no system: the play is silent and the sound stays idle.
  ChannelSlot* slot = GetSlot();
  if (!slot) return;
  if (m_isLooping) slot->ApplyLooping(true);
  slot->ApplyVolume(m_volume);
  slot->Update3D(PlacementOf(owner, m_isPositional), m_minRange, m_maxRange);
}

void SoundData::SetVolume(float volume) {
  m_volume = volume;
  if (ChannelSlot* slot = GetSlot()) slot->ApplyVolume(volume);
}

void SoundData::SetPaused(bool paused) {
  m_isPaused = paused;
  if (ChannelSlot* slot = GetSlot()) slot->ApplyPaused(paused);
}

void SoundData::SetLooping(bool looping) {
  m_isLooping = looping;
  if (ChannelSlot* slot = GetSlot()) slot->ApplyLooping(looping);
}

// m_volume stays as it was, so SetVolume(m_volume) brings the channel back after muting.
void SoundData::ApplyChannelVolume(float volume) const {
  if (ChannelSlot* slot = GetSlot()) slot->ApplyVolume(volume);
}

void SoundData::Refresh(const GameObject* owner) {
  if (!m_slot) return;
  ChannelSlot* slot = GetSlot();
  if (slot && slot->m_channel.IsPlaying()) {
    // The placement is worked out again each frame, so a moved owner, a changed positional flag or
    // the end of a match shows in the next refresh.
    slot->Update3D(PlacementOf(owner, m_isPositional), m_minRange, m_maxRange);
    return;
  }
  AudioManager::GetInstance().StopChannel(m_slot);  // does nothing once the audio step reclaimed it
  m_slot = SlotHandle{};
}

// An empty result means no position. That covers music, a sound without an owner, play outside a
// network match and an owner without a Transform.
std::optional<SoundPlacement> SoundData::PlacementOf(const GameObject* owner, bool positional) {
  if (!positional || !owner || !AudioManager::GetInstance().IsNetworkMatch()) return std::nullopt;
  if (!owner->GetComponent<Transform>()) return std::nullopt;
  return SoundPlacement::At(*owner);
}

void SoundData::FromJson(nlohmann::json& value) {
  ReadBool(value["Is Positional"], m_isPositional);
  ReadFloat(value["Min range"], m_minRange);
  ReadFloat(value["Max range"], m_maxRange);
  ReadBool(value["Is Paused"], m_isPaused);
  ReadBool(value["Is Looping"], m_isLooping);
}

void SoundData::ToJson(nlohmann::json& value) {
  value["Is Positional"] = m_isPositional;
  // The ranges of a non-positional sound are not stored: with a minimum range of 50 it comes back
  // with the default 10. The volume is not written either; the emitter sets it on load.
  if (m_isPositional) {
    value["Min range"] = m_minRange;
    value["Max range"] = m_maxRange;
  }
  value["Is Paused"] = m_isPaused;
  value["Is Looping"] = m_isLooping;
}
