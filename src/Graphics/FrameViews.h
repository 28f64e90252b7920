#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/Viewport.h"

class Camera;

// What one frame shows, filled each frame by the game states before Window::Render. The players of a
// match (their cameras, ships and frigates) come from MatchPlayers::Current().
struct FrameViews {
  // Which views the frame has.
  enum class Mode {
    Editor,        // camera 0, the editor camera, over the whole window
    Menus,         // one view per player viewport, with the menu cameras
    LocalMatch,    // one view (or torpedo view) per player, the winner last
    NetworkMatch,  // the local player's one view
  };

  Mode mode = Mode::Editor;
  // The current state's name, its scene file name ("LevelSelectionMenu.json", "ClientMenu.json").
  std::string stateName;
  // Menus: the number of players chosen so far.
  unsigned int playerCount = 0;
  // Menus: the game manager's five menu cameras (a missing or null one draws nothing).
  std::vector<std::shared_ptr<Camera>> menuCameras;
  // Menus, in "ClientMenu.json": the lobby window (the join window while joining, the host window in a
  // network game), drawn after the views; empty draws nothing.
  std::function<void()> lobbyWindow;
  // Menus: a notice over whatever menu shows (a network game that ended on its own); empty draws nothing.
  std::function<void()> noticeWindow;
  // Matches: the intro plays, so players look through their cinematic cameras.
  bool intro = false;
  // Local match: the winner's name ("Player1"); its view is drawn last over a cleared rectangle.
  std::string winnerName;
  // A frigate's torpedo runs: every frigate player sees the torpedo view.
  bool torpedoFired = false;
  // Network match: the local player's index.
  unsigned int localPlayerIndex = 0;
};

// The passes of a view besides the scene, provided once at start-up by their owners (sea and sky, effects,
// debug drawing). An empty pass is skipped.
struct ViewPasses {
  using ViewPass = std::function<void(const Camera& camera, const Viewport& viewport)>;
  // Before the scene: the sky box.
  ViewPass renderSky;
  // After the scene, with the "surface" program's "viewport" set: the sea.
  ViewPass renderSea;
  // After the sea, with the "particle" program's "viewport" set: particles; the view's fog waits for layFog.
  ViewPass renderEffects;
  // After a batch of views drawn into the bound framebuffer (the frame's, the winner's, a torpedo view's):
  // their fog, laid over them in one pass.
  std::function<void()> layFog;
  // Once per frame after the views: the queued debug shapes are drawn and the queue emptied.
  std::function<void()> renderDebug;
  // Once per frame that ends without drawing the debug shapes: the queue is emptied unseen.
  std::function<void()> discardDebug;
};
