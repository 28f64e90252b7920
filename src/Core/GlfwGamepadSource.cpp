/*
 * Polls a pad through GLFW into a GamepadReading. Read takes the mapped gamepad state where GLFW
 * has a mapping and the raw joystick lists otherwise, then passes the axes of either kind through
 * m_triggers. Mapped buttons are put in the game's order; raw ones keep the device's order and
 * count.
 */
#include "Core/GlfwGamepadSource.h"

#include <GLFW/glfw3.h>

#include <iterator>

#include "Core/GamepadLayout.h"

namespace {
// GLFW's gamepad button for each of the game's pad buttons. GLFW puts the guide button between start and
// the sticks, so the sticks and the direction pad sit one place further on than in the game's layout.
constexpr int kGlfwButtonOfPadButton[kPadButtonCount] = {
    GLFW_GAMEPAD_BUTTON_A,           GLFW_GAMEPAD_BUTTON_B,          GLFW_GAMEPAD_BUTTON_X,
    GLFW_GAMEPAD_BUTTON_Y,           GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER,
    GLFW_GAMEPAD_BUTTON_BACK,        GLFW_GAMEPAD_BUTTON_START,      GLFW_GAMEPAD_BUTTON_LEFT_THUMB,
    GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, GLFW_GAMEPAD_BUTTON_DPAD_UP,    GLFW_GAMEPAD_BUTTON_DPAD_RIGHT,
    GLFW_GAMEPAD_BUTTON_DPAD_DOWN,   GLFW_GAMEPAD_BUTTON_DPAD_LEFT,
};

void ReadRawJoystick(int joystick, GamepadReading& reading) {
  int axisCount = 0;
  const float* axes = glfwGetJoystickAxes(joystick, &axisCount);
  reading.axes.clear();
  // The array belongs to GLFW, so its values are copied; null leaves the list empty.
  if (axes) reading.axes.assign(axes, axes + axisCount);
  int buttonCount = 0;
  const unsigned char* buttons = glfwGetJoystickButtons(joystick, &buttonCount);
  reading.buttons.clear();
  for (int i = 0; buttons && i < buttonCount; ++i) reading.buttons.push_back(buttons[i] == GLFW_PRESS);
}
}  // namespace

// On false, reading is left as it was, so its contents are not from this poll.
bool GlfwGamepadSource::Read(int pad, GamepadReading& reading) {
  if (pad < 0 || pad >= kPadCount) return false;
  const int joystick = GLFW_JOYSTICK_1 + pad;
  if (glfwJoystickPresent(joystick) != GLFW_TRUE) {
    m_triggers.Forget(pad);
    return false;
  }
  GLFWgamepadstate state;
  // A pad unplugged between these calls falls through to the raw path, where GLFW returns null and
  // both lists end up empty.
  if (glfwJoystickIsGamepad(joystick) == GLFW_TRUE && glfwGetGamepadState(joystick, &state) == GLFW_TRUE)
    FromGamepadState(state, reading);
  else
    ReadRawJoystick(joystick, reading);
  m_triggers.Apply(pad, reading.axes);
  return true;
}

std::string GlfwGamepadSource::GamepadName(int pad) {
  const int joystick = GLFW_JOYSTICK_1 + pad;
  if (pad < 0 || pad >= kPadCount || glfwJoystickIsGamepad(joystick) != GLFW_TRUE) return "";
  const char* name = glfwGetJoystickName(joystick);
  return name ? name : "";
}

void GlfwGamepadSource::FromGamepadState(const GLFWgamepadstate& state, GamepadReading& reading) {
  reading.axes.assign(std::begin(state.axes), std::end(state.axes));
  reading.buttons.resize(kPadButtonCount);
  // LeftStick, index 8 in the game's layout, is read from GLFW's index 9, because 8 is the guide
  // button there.
  for (int button = 0; button < kPadButtonCount; ++button)
    reading.buttons[button] = state.buttons[kGlfwButtonOfPadButton[button]] == GLFW_PRESS;
}
