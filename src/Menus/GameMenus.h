#pragma once

#include <cstdint>
#include <string>

#include "Composition/LogicComp.h"
#include "Core/GamepadLayout.h"
#include "Core/Key.h"

class GameObject;
class InputManager;

// The base of every menu component: the selection, its bounds, the repeat gate that spaces out steps, and
// the two wrapping steps. Menus read the keyboard and pad 0 (the ship choice every pad) each frame, through
// the input levels read. A menu component has no keys in a file.
class GameMenus : public LogicComp {
 public:
  // Opening set-up of the menu.
  void Initialize() override = 0;
  // The menu's frame.
  void Update() override = 0;
  // A read-only view of the selection; a menu has nothing to edit.
  void Edit() override;
  // A menu component has no keys: a scene names only its type.
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  // Redraws object's model with another program, keeping its mesh and the rest of its settings.
  static void SwapShader(GameObject* object, const std::string& shaderName);
  // Plays the move sound, then steps index up by one, from m_last round to m_first.
  void MoveNext(int32_t& index);
  // Plays the move sound, then steps index down by one, from m_first round to m_last.
  void MovePrevious(int32_t& index);

  // Index of the selected button.
  int32_t m_current = 0;
  // Lowest and highest button index.
  int32_t m_first = 0;
  int32_t m_last = 0;
  // Time since the last step, counted up to m_repeatDelay; steps and backs wait for it.
  float m_repeatTimer = 0.0f;
  float m_repeatDelay = 0.0f;
  // The index highlighted last, -1 for none.
  int32_t m_previous = -1;
  // B or Escape returns to the main menu, or else to the options menu.
  bool m_backToMain = false;
  bool m_backToOptions = false;

 protected:
  // The input the menus read (the game's unless a test gave another).
  static const InputManager& Input();
  // The frame's time step.
  static float FrameTime();
  // Pad pad's axis, or 0 while the stick is within the dead zone (up to 0.2 either way, 0.2 included).
  static float StickOutsideDeadZone(int pad, PadAxis axis);
  // True when pad (0 to 3) is present and button went down this frame.
  static bool PadPressed(int pad, PadButton button);
  // True when pad 0 is present and button went down this frame, or key went down this frame.
  static bool PadZeroOrKeyPressed(PadButton button, Key key);
  // The first object of that name in the scene's Spaces, in order; null when none holds it.
  static GameObject* FindObject(const std::string& objectName);
  // Gives object's model another mesh with the draw settings of its render entry; a missing object, a
  // model without an entry or without a Model is left as it is.
  static void SwapMesh(GameObject* object, const std::string& meshPath);
  // Dresses a ship model on show: another mesh (render settings kept), scale on all three axes with the
  // volumes refitted, and the height as its y (x and z kept, the body's target following).
  static void DressShip(GameObject* ship, const std::string& meshPath, float scale, float height);
  // Player count, split-screen layout and the menus' default cameras for count players; with three or four
  // the split-view cameras 1 to count stand at x = 150.
  static void SetUpPlayers(int count);
  // The split-view cameras 1 to count move to x = 150 (y and z kept).
  static void MoveSplitCameras(int count);
  // One player and one whole-window viewport again, the back sound, then the change to sceneName.
  static void GoBack(const std::string& sceneName);
  // The match's players from the recorded ship choices: the count (no more than the recorded paths), the
  // split screen, out of the menus, and one record per player with its ship, one chalice and its pad.
  static void PlayersFromChoices();
  // Sets the match flags of a menu screen: no intro, no cinematic, in the menus.
  static void EnterMenus();
  // Asks for the menu or level scene sceneName at the next frame.
  static void ChangeScene(const std::string& sceneName);
};
