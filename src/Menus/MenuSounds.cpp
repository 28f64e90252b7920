/*
 * Plays menu sounds through the game manager's music emitter, when one exists.
 */
#include "Menus/MenuSounds.h"

#include "Composition/SoundEmitter.h"
#include "Gameplay/GameManager.h"

void MenuSounds::Play(const std::string& path) {
  if (SoundEmitter* music = GameManager::GetInstance().m_music) music->Play(path);
}
