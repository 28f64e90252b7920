#pragma once

#include <memory>
#include <vector>

#include "Graphics/RenderSettings.h"
#include "Menus/MainMenu.h"

class Camera;
struct Viewport;

// The pause menu of one ship of a local match: its player's Start (player 0 also Escape or Enter) opens a
// column of three buttons over that player's viewport (resume, return to the main menu, restart), and only
// that ship loses its controls while the match plays on. Never opens in a network match or during the
// intro. Index 0 is the top button: Down steps to the next one.
class PauseMenu : public MainMenu {
 public:
  // The three buttons' meshes, by index: resume, return to the main menu, restart.
  static const char* const kButtonMeshes[3];

  PauseMenu();
  // Returns the three button objects to the Factory.
  ~PauseMenu() override;
  PauseMenu(const PauseMenu&) = delete;
  PauseMenu& operator=(const PauseMenu&) = delete;

  // The selection (0 to 2, opening on resume) and the three button objects "button0" to "button2", which
  // belong to no Space and which this component draws itself.
  void Initialize() override;
  // Closed: opens on the player's request (not in the first frame after the intro played, never in a network
  // match), detonating a running torpedo of the ship first. Open: highlight, select, the overlay, the repeat
  // gate and the moves; B and Escape do nothing.
  void Update() override;
  // 0 resumes; in a local match 1 returns to the main menu with one viewport and 2 loads the same level again
  // with the ships of the ship choice.
  void Select() override;
  // Lays the buttons out in the largest 16:9 box of the owner's viewport, the selected one grown by 0.4;
  // nothing while that viewport is missing or empty.
  void Highlight() override;

  // Switches the owner's steering and weapons on or off.
  void EnableShipControls(bool on);
  // Draws the three buttons over the owner's viewport in camera's own space; nothing without the viewport,
  // the owner or the camera, during a cinematic or once the match is over.
  void DrawOverlay(const std::shared_ptr<Camera>& camera);

  // The largest 16:9 box (width, height) inside a w by h viewport.
  static void FitBox(float w, float h, float& boxWidth, float& boxHeight);

  RenderSettings m_settings;
  // "button0" to "button2", owned by this component.
  std::vector<GameObject*> m_buttonObjects;
  bool m_open = false;
  // Index of the pausing player.
  int32_t m_player = 0;
  // The intro flag as the previous update saw it; true at first, so nothing opens in the first frame.
  bool m_introWasPlaying = true;
  // Return to the main menu was chosen: the rest of that update is skipped.
  bool m_leaving = false;

 private:
  // True when the owner's player asks to open the menu this frame; player is its index.
  bool OpenRequested(int32_t& player) const;
  void Open(int32_t player);
  void ReturnToMainMenu();
  void Restart();
  // The viewport named after the owner, or null.
  const Viewport* OwnViewport() const;
  void DestroyButtons();
};
