#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Menus/MainMenu.h"

// The resolution menu: four window sizes and a fullscreen switch, for the rest of the run. A size already
// applied in this visit is not applied again; every visit starts from the start-up size 1920 by 1080.
class Resolution : public MainMenu {
 public:
  // Menu flags, the buttons "1280x720" to "3840x2160" and "Fullscreen", opening on "Fullscreen", a repeat
  // delay of 0.4 s; back leads to the options menu. "Fullscreen" shows the On mesh while fullscreen.
  void Initialize() override;
  // A size: the window takes it unless this visit applied it last. "Fullscreen": switched over, then the
  // framebuffer size it had before is applied again, and the button shows the state the window is in.
  void Select() override;

  // Window size and size code of button index (0 to 3); false for any other index.
  static bool SizeOf(int32_t index, unsigned int& width, unsigned int& height, int32_t& code);

  // The "Fullscreen" button's On and Off meshes.
  std::array<std::string, 2> m_fullscreenMeshes{"data/meshes/FullscreenOn.obj", "data/meshes/FullscreenOff.obj"};
  // Code of the size this visit applied last; 1 is the start-up 1920 by 1080.
  int32_t m_sizeCode = 1;
};
