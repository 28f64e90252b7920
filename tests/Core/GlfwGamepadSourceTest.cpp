/*
 * Checks how GLFW's gamepad state is translated into the game's own reading of buttons and axes,
 * and which pad numbers are refused. The translation is a static function fed with hand-built
 * states, so no real pad is needed.
 */
#include "Core/GlfwGamepadSource.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "Core/GamepadLayout.h"

namespace {
TEST(GlfwGamepadSource, GamepadButtonsLandInTheGamesLayout) {
  struct Case {
    const char* name;
    int glfwButton;
    int padButton;  // -1: no button of the game's layout
  };
  const Case cases[] = {
      {"A", GLFW_GAMEPAD_BUTTON_A, static_cast<int>(PadButton::A)},
      {"Y", GLFW_GAMEPAD_BUTTON_Y, static_cast<int>(PadButton::Y)},
      {"right bumper", GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, static_cast<int>(PadButton::RightShoulder)},
      {"back", GLFW_GAMEPAD_BUTTON_BACK, static_cast<int>(PadButton::Back)},
      {"start", GLFW_GAMEPAD_BUTTON_START, 7},
      {"guide", GLFW_GAMEPAD_BUTTON_GUIDE, -1},
      {"left thumb", GLFW_GAMEPAD_BUTTON_LEFT_THUMB, 8},
      {"right thumb", GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, 9},
      {"dpad up", GLFW_GAMEPAD_BUTTON_DPAD_UP, 10},
      {"dpad right", GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, 11},
      {"dpad down", GLFW_GAMEPAD_BUTTON_DPAD_DOWN, 12},
      {"dpad left", GLFW_GAMEPAD_BUTTON_DPAD_LEFT, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Value-initialization sets all buttons to 0, which is GLFW_RELEASE, so the one set below is
    // the only one down.
    GLFWgamepadstate state{};
    state.buttons[c.glfwButton] = GLFW_PRESS;
    GamepadReading reading;
    GlfwGamepadSource::FromGamepadState(state, reading);
    ASSERT_EQ(reading.buttons.size(), static_cast<size_t>(kPadButtonCount));
    // Checks the whole layout, so a press that lands in two places fails too. For the guide
    // button, -1 matches no index and all buttons must read up.
    for (int button = 0; button < kPadButtonCount; ++button)
      EXPECT_EQ(reading.buttons[button], button == c.padButton) << "button " << button;
  }
}

TEST(GlfwGamepadSource, GamepadAxesKeepTheirOrder) {
  GLFWgamepadstate state{};
  // Six different values, so two swapped axes cannot go unnoticed.
  const float axes[] = {0.1f, -0.2f, 0.3f, -0.4f, -1.0f, 1.0f};
  std::copy(std::begin(axes), std::end(axes), std::begin(state.axes));
  GamepadReading reading;
  GlfwGamepadSource::FromGamepadState(state, reading);
  EXPECT_EQ(reading.axes, std::vector<float>(std::begin(axes), std::end(axes)));
}

TEST(GlfwGamepadSource, PadNumbersOutsideZeroToThreeAreAbsent) {
  GlfwGamepadSource source;
  GamepadReading reading;
  EXPECT_FALSE(source.Read(-1, reading));
  // kPadCount is the first number past the valid range of 0 to kPadCount - 1.
  EXPECT_FALSE(source.Read(kPadCount, reading));
}
}  // namespace
