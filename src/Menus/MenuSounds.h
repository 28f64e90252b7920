#pragma once

#include <string>

class SoundEmitter;

// The music of the whole game and the menus' sounds, on one emitter that belongs to no object: the menu
// track and the combat track, looping at the music volume, and every menu sound played by its path.
class MenuSounds {
 public:
  // The menu track; the combat track paused.
  static constexpr const char* kMenuMusic = "data/music/Main_Menu.mp3";
  static constexpr const char* kCombatMusic = "data/music/Combat.wav";
  // The menus' three sounds.
  static constexpr const char* kMove = "data/sfx/Menu_move.mp3";
  static constexpr const char* kSelect = "data/sfx/Menu_select.mp3";
  static constexpr const char* kBack = "data/sfx/Menu_back.mp3";

  // The emitter, made on first use with both tracks entered and the menu track playing.
  static SoundEmitter& Emitter();
  // Plays a menu sound (or any sound file) on the emitter.
  static void Play(const std::string& path);
  // Switches to the menu track from its start, only while the combat track is on.
  static void PlayMenuMusic();
  // Switches to the combat track from its start, only while the menu track is on.
  static void PlayCombatMusic();
  // True while the menu track is the one on.
  static bool MenuMusicIsOn();
};
