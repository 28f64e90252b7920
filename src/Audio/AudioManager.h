#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Audio/AudioSystem.h"
#include "Audio/ChannelSlot.h"
#include "Audio/ReverbZone.h"
#include "Audio/SlotHandle.h"

class GameObject;
class Reverberator;
struct Sound;

// The game's one sound system with its pool of channel slots and the reverb zone of every Reverberator.
// While there is no system (before StartUp, after Shutdown) every operation does nothing or gives none.
class AudioManager {
 public:
  // The instance, made on first use.
  static AudioManager& GetInstance();

  // Start-up: the sound system on the default device (silent without one), one channel per slot, 3D settings
  // (1, 1, 1), and the slot pool.
  void StartUp();
  // The same on an output the caller opened (a loopback device in tests), or on none.
  void StartUp(const AudioSystem::Output& output);
  // Fills (or with none empties) listener slot index, 0 to 3. The object must stay alive while it is listed:
  // empty the slot before the object is destroyed.
  void SetListener(int index, const GameObject* object);
  // Places the mix's listener at the first listed object's Transform (the origin when it has none), moving
  // with its RigidBody, facing +x with +y up; with no listener listed the listener stays where it is.
  void UpdateListeners();
  // Shutdown: stops every channel, frees the slots and reverb zones, empties the listener slots and releases
  // the sound system.
  void Shutdown();
  // The frame's audio step: places the listener and each reverb zone at its Reverberator's Transform, updates
  // the system, reclaims finished slots to the back of the free list.
  void Update();

  // The sound system, or none.
  AudioSystem* GetSystem() { return m_system.get(); }
  // Decodes a sound file for the "Sound" importer: made for 3D, so mono. None without a system or on failure.
  std::shared_ptr<AudioSound> CreateSound(const std::string& path);
  // The decoding half of CreateSound: touches no shared state, so it may run on another thread.
  static std::optional<DecodedSound> DecodeSound(const std::string& path, std::string& error);
  // The other half of CreateSound, on what DecodeSound gave: the sound system's buffer is made here.
  std::shared_ptr<AudioSound> CreateDecodedSound(const std::string& path, std::optional<DecodedSound> decoded,
                                                 const std::string& error);
  // The "Sound" resource of the path through the ResourceMgr (imported on first use), or none without a system,
  // for a file that did not load, or once the limit of distinct sounds is reached by other sounds.
  Sound* LoadSound(const std::string& path);
  // Counts a loaded sound against the limit: true when it was counted before or there is room for it; the
  // same sound requested again never uses up the limit.
  bool AdmitLoadedSound(const AudioSound* sound);

  // Plays on the slot at the front of the free list, unpaused or paused, once; none without a system, a sound
  // or a free slot.
  SlotHandle PlaySound(const std::shared_ptr<const AudioSound>& sound, bool paused);
  // Stops the slot's channel and puts the slot at the front of the free list; a lapsed handle does nothing.
  void StopChannel(SlotHandle slot);
  // The slot the handle claims, or none when it lapsed.
  ChannelSlot* GetSlot(SlotHandle slot);
  // Stops every playing slot and frees the whole pool.
  void ReleaseChannels();

  // Gives the component a reverb zone with the generic room; a component already registered keeps its zone.
  void AddReverb(const Reverberator* reverberator);
  // Releases the component's zone, so that it colours nothing afterwards.
  void RemoveReverb(const Reverberator* reverberator);

  // Whether the match runs over the network: only then are positional sounds placed at their objects and
  // faded by distance; in a split-screen match every sound plays at full volume. Set by the match set-up.
  void SetNetworkMatch(bool networkMatch) { m_networkMatch = networkMatch; }
  // True while a network match runs.
  bool IsNetworkMatch() const { return m_networkMatch; }

  // Slots ready to be handed out.
  int GetFreeSlotCount() const { return static_cast<int>(m_freeSlots.size()); }
  // Slots handed out and not yet returned.
  int GetPlayingSlotCount() const { return static_cast<int>(m_playingSlots.size()); }
  // Components with a reverb zone.
  int GetReverbCount() const { return static_cast<int>(m_reverbs.size()); }
  // Distinct sounds admitted so far.
  int GetLoadedSoundCount() const { return static_cast<int>(m_loadedSounds.size()); }
  // Channels, slots and distinct sounds at most.
  int GetSoundAndChannelLimit() const { return m_soundAndChannelLimit; }

  bool m_effectsMuted = false;             // set and cleared by the audio menu
  bool m_musicMuted = false;               // set and cleared by the audio menu
  float m_musicVolumePercentage = 100.0f;  // shown by the audio menu's music bar
  float m_effectsVolumePercentage = 100.0f;  // shown by the audio menu's effects bar

 private:
  AudioManager() = default;
  void Start(std::unique_ptr<AudioSystem> system);
  void Reclaim();

  std::unique_ptr<AudioSystem> m_system;
  std::unordered_set<const AudioSound*> m_loadedSounds;
  int m_soundAndChannelLimit = 1000;
  std::vector<ChannelSlot> m_slots;
  std::list<uint32_t> m_freeSlots;  // slot indices; nodes move between the lists, never reallocated
  std::list<uint32_t> m_playingSlots;
  uint32_t m_lastGeneration = 0;
  bool m_networkMatch = false;
  static constexpr int kListenerCount = 4;
  std::array<const GameObject*, kListenerCount> m_listeners{};
  std::unordered_map<const Reverberator*, ReverbZone> m_reverbs;
};
