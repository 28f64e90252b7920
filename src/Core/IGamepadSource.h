#pragma once

#include <vector>

// One poll of one pad: its axes and buttons as the platform reports them, in the game's pad layout.
struct GamepadReading {
  std::vector<float> axes;    // as many as the pad reports
  std::vector<bool> buttons;  // as many as the pad reports, true while the button is down
};

// Where the input manager reads gamepads from; the game uses GLFW, tests a scripted fake.
class IGamepadSource {
 public:
  virtual ~IGamepadSource() = default;

  // Reads pad number pad (0 to 3) into reading and returns true, or returns false when no pad is there.
  virtual bool Read(int pad, GamepadReading& reading) = 0;
};
