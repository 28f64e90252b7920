#pragma once

#include <array>
#include <vector>

#include "Core/GamepadLayout.h"

// For each of the game's pad buttons, the levels it went through between two polls, oldest first.
using PadButtonChanges = std::array<std::vector<bool>, kPadButtonCount>;

// One poll of one pad: its axes and buttons as the platform reports them, in the game's pad layout.
struct GamepadReading {
  std::vector<float> axes;    // as many as the pad reports
  std::vector<bool> buttons;  // as many as the pad reports, true while the button is down
  // Filled by a source that sees every press and release (empty lists from one that sees only the levels),
  // so that a button pressed and released between two polls is not lost.
  PadButtonChanges changes{};
};

// Where the input manager reads gamepads from; the game uses GLFW, tests a scripted fake.
class IGamepadSource {
 public:
  virtual ~IGamepadSource() = default;

  // Reads pad number pad (0 to 3) into reading and returns true, or returns false when no pad is there.
  virtual bool Read(int pad, GamepadReading& reading) = 0;
};
