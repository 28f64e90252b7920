#pragma once

#include <string>

// The menus' three sounds, played on the match manager's music emitter as the music is.
class MenuSounds {
 public:
  // The step, the choice and the way back.
  static constexpr const char* kMove = "data/sfx/Menu_move.mp3";
  static constexpr const char* kSelect = "data/sfx/Menu_select.mp3";
  static constexpr const char* kBack = "data/sfx/Menu_back.mp3";

  // Plays a sound file on the match manager's music emitter; nothing once the music is gone (shutdown).
  static void Play(const std::string& path);
};
