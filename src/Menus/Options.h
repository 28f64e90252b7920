#pragma once

#include <array>
#include <string>

#include "Menus/MainMenu.h"

// The options menu: "Audio" and "Resolution" lead to their menus, "Vsync" switches vertical sync on or off
// for the rest of the run and shows the state by its mesh.
class Options : public MainMenu {
 public:
  // Menu flags, the buttons "Audio", "Vsync", "Resolution", opening on "Resolution"; back leads to the main
  // menu. The "Vsync" button shows the Off mesh while vertical sync is off.
  void Initialize() override;
  // "Audio" and "Resolution" change to their menus; "Vsync" switches it over (nothing without the button).
  void Select() override;

  // The "Vsync" button's On and Off meshes.
  std::array<std::string, 2> m_vsyncMeshes{"data/meshes/VsyncOn.obj", "data/meshes/VsyncOff.obj"};
};
