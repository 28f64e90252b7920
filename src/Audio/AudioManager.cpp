/*
 * Plays sounds through a fixed pool of channel slots on top of one AudioSystem, and feeds that
 * system the listener and reverb positions of game objects. A slot index sits in one of two lists,
 * free or playing: PlaySound moves it to the playing list, StopChannel and Reclaim move it back.
 * Callers hold an index with a generation, so a handle lapses as soon as its slot is returned.
 * Update is meant to run once a frame, between StartUp and Shutdown.
 */
#include "Audio/AudioManager.h"

#include "Audio/Reverberator.h"
#include "Audio/Sound.h"
#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Resources/ResourceMgr.h"

AudioManager& AudioManager::GetInstance() {
  static AudioManager instance;
  return instance;
}

void AudioManager::StartUp() {
  if (m_system) return;
  auto system = std::make_unique<AudioSystem>();
  // A failed Init leaves m_system empty, so StartUp can be called again later.
  if (!system->Init(m_soundAndChannelLimit)) return;
  Start(std::move(system));
}

void AudioManager::StartUp(const AudioSystem::Output& output) {
  if (m_system) return;
  auto system = std::make_unique<AudioSystem>();
  if (!system->Init(m_soundAndChannelLimit, output)) return;
  Start(std::move(system));
}

void AudioManager::Start(std::unique_ptr<AudioSystem> system) {
  system->Set3DSettings(1.0f, 1.0f, 1.0f);
  m_system = std::move(system);
  // This needs m_system set, since it returns early without one; it empties both lists before the
  // pool is filled.
  ReleaseChannels();
  m_slots.assign(static_cast<size_t>(m_soundAndChannelLimit), ChannelSlot{});
  for (uint32_t index = 0; index < m_slots.size(); ++index) {
    m_freeSlots.push_back(index);
    // The slot remembers its own list node. A splice keeps the iterator valid, so a slot changes
    // lists without a search or an allocation.
    m_slots[index].m_node = std::prev(m_freeSlots.end());
  }
}

void AudioManager::Shutdown() {
  if (!m_system) return;
  // Channels are stopped while the system still exists, because StopChannel does nothing once
  // m_system is gone.
  ReleaseChannels();
  m_reverbs.clear();  // the zones go with the system
  m_listeners.fill(nullptr);
  m_system->Release();
  m_system.reset();
  m_loadedSounds.clear();
}

void AudioManager::Update() {
  if (!m_system) return;
  UpdateListeners();
  for (const auto& [reverberator, zone] : m_reverbs) {
    // A Reverberator without an owner or a Transform leaves its zone where it was last placed.
    const Transform* transform = reverberator->owner ? reverberator->owner->GetComponent<Transform>() : nullptr;
    if (transform) zone.Set3DAttributes(transform->position, reverberator->m_minDistance, reverberator->m_maxDistance);
  }
  // The listener and zones are placed first, so the system ranks voices and weighs reverb with
  // this frame's positions.
  m_system->Update();
  Reclaim();
}

void AudioManager::SetListener(int index, const GameObject* object) {
  if (index >= 0 && index < kListenerCount) m_listeners[static_cast<size_t>(index)] = object;
}

void AudioManager::UpdateListeners() {
  if (!m_system) return;
  for (const GameObject* listener : m_listeners) {
    if (!listener) continue;
    const SoundPlacement placement = SoundPlacement::At(*listener);
    m_system->Set3DListenerAttributes(placement.position, placement.velocity, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    return;  // the mix has one listener: the first filled slot places it
  }
}

void AudioManager::Reclaim() {
  for (auto node = m_playingSlots.begin(); node != m_playingSlots.end();) {
    ChannelSlot& slot = m_slots[*node];
    // Taken before the splice: afterwards the node belongs to the free list, and its successor
    // would no longer be a playing slot.
    auto next = std::next(node);
    if (!slot.m_channel.IsPlaying()) {
      m_freeSlots.splice(m_freeSlots.end(), m_playingSlots, node);
      slot.m_inPlayingList = false;
      slot.m_generation = 0;
    }
    node = next;
  }
}

namespace {
// Every sound may be placed in 3D, so every sound is decoded to mono.
constexpr bool kSoundsArePositional = true;
}  // namespace

std::shared_ptr<AudioSound> AudioManager::CreateSound(const std::string& path) {
  return m_system ? m_system->CreateSound(path, kSoundsArePositional) : nullptr;
}

std::optional<DecodedSound> AudioManager::DecodeSound(const std::string& path, std::string& error) {
  return SoundFileDecoder::Decode(path, kSoundsArePositional, error);
}

std::shared_ptr<AudioSound> AudioManager::CreateDecodedSound(const std::string& path,
                                                             std::optional<DecodedSound> decoded,
                                                             const std::string& error) {
  return m_system ? m_system->CreateDecodedSound(path, std::move(decoded), error) : nullptr;
}

Sound* AudioManager::LoadSound(const std::string& path) {
  if (!m_system) return nullptr;
  Sound* sound = ResourceMgr::GetInstance().GetPayload<Sound>(path);
  return sound && AdmitLoadedSound(sound->sound.get()) ? sound : nullptr;
}

bool AudioManager::AdmitLoadedSound(const AudioSound* sound) {
  if (!m_system || !sound) return false;
  // Checked before the limit, so with 1000 sounds admitted a known one still passes while a new
  // one is refused.
  if (m_loadedSounds.count(sound)) return true;
  if (GetLoadedSoundCount() >= m_soundAndChannelLimit) return false;
  m_loadedSounds.insert(sound);
  return true;
}

SlotHandle AudioManager::PlaySound(const std::shared_ptr<const AudioSound>& sound, bool paused) {
  if (!m_system || !sound || m_freeSlots.empty()) return SlotHandle{};
  const uint32_t index = m_freeSlots.front();
  ChannelSlot& slot = m_slots[index];
  slot.m_channel = m_system->PlaySound(sound, paused);
  // The slot has not left the free list yet, so a failed play loses nothing.
  if (!slot.HasChannel()) return SlotHandle{};
  slot.m_volume = 1.0f;
  slot.ApplyPaused(paused);
  slot.ApplyLooping(false);
  m_playingSlots.splice(m_playingSlots.end(), m_freeSlots, slot.m_node);
  slot.m_inPlayingList = true;
  // Generation 0 marks a slot that is not in use, so the counter skips it when it wraps from
  // 4294967295.
  if (++m_lastGeneration == 0) ++m_lastGeneration;
  slot.m_generation = m_lastGeneration;
  return SlotHandle{index, slot.m_generation};
}

ChannelSlot* AudioManager::GetSlot(SlotHandle slot) {
  if (!slot || slot.index >= m_slots.size()) return nullptr;
  ChannelSlot& record = m_slots[slot.index];
  // If slot 3 was played as generation 7 and then stopped, its record holds 0, and a later play
  // gives it a newer number; the old handle {3, 7} matches neither.
  return record.m_generation == slot.generation ? &record : nullptr;
}

void AudioManager::StopChannel(SlotHandle handle) {
  ChannelSlot* slot = GetSlot(handle);
  if (!m_system || !slot || !slot->HasChannel()) return;
  slot->m_channel.Stop();
  if (slot->m_inPlayingList) {
    // Returned to the front, this slot is the next one PlaySound takes; slots that ended by
    // themselves queue at the back.
    m_freeSlots.splice(m_freeSlots.begin(), m_playingSlots, slot->m_node);
    slot->m_inPlayingList = false;
  }
  slot->m_generation = 0;
}

void AudioManager::ReleaseChannels() {
  if (!m_system) return;
  // Every playing slot holds a channel, so each stop takes one slot off the playing list.
  while (!m_playingSlots.empty()) {
    const uint32_t index = m_playingSlots.front();
    StopChannel(SlotHandle{index, m_slots[index].m_generation});
  }
  m_freeSlots.clear();
  m_slots.clear();
}

void AudioManager::AddReverb(const Reverberator* reverberator) {
  if (!reverberator || !m_system || m_reverbs.count(reverberator)) return;
  const ReverbZone zone = m_system->CreateReverb3D();
  if (!zone) return;
  zone.SetProperties(ReverbProperties::Generic());
  m_reverbs.emplace(reverberator, zone);
}

void AudioManager::RemoveReverb(const Reverberator* reverberator) {
  const auto entry = m_reverbs.find(reverberator);
  if (entry == m_reverbs.end()) return;
  // Released before the erase, since the map entry holds the handle that reaches the zone.
  entry->second.Release();
  m_reverbs.erase(entry);
}
