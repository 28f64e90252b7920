#include "Menus/MenuSounds.h"

#include "Audio/AudioSettings.h"
#include "Composition/SoundData.h"
#include "Composition/SoundEmitter.h"
#include "Core/Factory.h"

SoundEmitter& MenuSounds::Emitter() {
  static SoundEmitter* emitter = [] {
    // Kept to the end of the process, like the sound system it plays on.
    auto* made = dynamic_cast<SoundEmitter*>(Factory::GetInstance().Create("SoundEmitter"));
    const float musicVolume = AudioSettings::GetInstance().GetMusicVolume();
    for (const char* track : {kCombatMusic, kMenuMusic}) {
      made->AddSound(track, track);
      made->SetVolume(track, musicVolume);
      made->SetLooping(track, true);
      made->SetPositional(track, false);
    }
    made->SetPaused(kCombatMusic, true);
    made->Play(kMenuMusic);
    return made;
  }();
  return *emitter;
}

void MenuSounds::Play(const std::string& path) { Emitter().Play(path); }

bool MenuSounds::MenuMusicIsOn() {
  const SoundData* menuTrack = Emitter().GetSound(kMenuMusic);
  return menuTrack && !menuTrack->m_isPaused;
}

void MenuSounds::PlayMenuMusic() {
  SoundEmitter& emitter = Emitter();
  const SoundData* menuTrack = emitter.GetSound(kMenuMusic);
  if (!menuTrack || !menuTrack->m_isPaused) return;
  emitter.SetPaused(kCombatMusic, true);
  emitter.SetPaused(kMenuMusic, false);
  emitter.Play(kMenuMusic);
}

void MenuSounds::PlayCombatMusic() {
  SoundEmitter& emitter = Emitter();
  const SoundData* menuTrack = emitter.GetSound(kMenuMusic);
  if (menuTrack && menuTrack->m_isPaused) return;
  emitter.SetPaused(kCombatMusic, false);
  emitter.SetPaused(kMenuMusic, true);
  emitter.Play(kCombatMusic);
}
