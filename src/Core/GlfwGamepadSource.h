#pragma once

#include <string>

#include "Core/IGamepadSource.h"
#include "Core/TriggerCalibration.h"

struct GLFWgamepadstate;

// Reads pads 0 to 3 through GLFW: mapped gamepads through its gamepad API (the same layout on every
// platform), other joysticks as their raw axes and buttons; triggers read -1 at rest either way.
class GlfwGamepadSource final : public IGamepadSource {
 public:
  // Reads GLFW joystick pad (0 to 3); false when it is absent or out of range, or GLFW is not initialised.
  bool Read(int pad, GamepadReading& reading) override;

  // The joystick's name (its event device's name on Linux) when GLFW maps pad (0 to 3) as a gamepad, ""
  // for an absent or unmapped pad.
  static std::string GamepadName(int pad);

  // Converts GLFW's gamepad state into the game's pad layout; the guide button has no place in it.
  static void FromGamepadState(const GLFWgamepadstate& state, GamepadReading& reading);

 private:
  TriggerCalibration m_triggers;
};
