#pragma once

#include "Core/IGamepadSource.h"
#include "Core/TriggerCalibration.h"

struct GLFWgamepadstate;

// Reads pads 0 to 3 through GLFW: mapped gamepads through its gamepad API (the same layout on every
// platform), other joysticks as their raw axes and buttons; triggers read -1 at rest either way.
class GlfwGamepadSource final : public IGamepadSource {
 public:
  // Reads GLFW joystick pad (0 to 3); false when it is absent or out of range, or GLFW is not initialised.
  bool Read(int pad, GamepadReading& reading) override;

  // Converts GLFW's gamepad state into the game's pad layout; the guide button has no place in it.
  static void FromGamepadState(const GLFWgamepadstate& state, GamepadReading& reading);

 private:
  TriggerCalibration m_triggers;
};
