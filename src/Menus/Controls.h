#pragma once

#include "Menus/MainMenu.h"

class GameObject;

// The controls page: left and right choose one of the five ship types (wrapping); the page shows that
// ship's model and the picture of its controls, for the pad when pad 0 is there, else for the keyboard.
class Controls : public MainMenu {
 public:
  // Opens on type 2 (galleon) and finds the objects "Boat" and "Controls"; the match flags are not touched.
  void Initialize() override;
  // Back at once (no gate), then after the repeat gate the page is dressed and left or right step the type.
  void Update() override;
  // Dresses the page for type m_current when it changed since the last dressing.
  void Select() override;

  // The ship model on show and the controls picture; null when the scene lacks them.
  GameObject* m_shipObject = nullptr;
  GameObject* m_pictureObject = nullptr;
};
