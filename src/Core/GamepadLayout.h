#pragma once

// Number of gamepads the game reads (pads 0 to 3).
constexpr int kPadCount = 4;

// Number of buttons kept per pad.
constexpr int kPadButtonCount = 14;

// A pad's buttons in the order the game reads them (the XInput layout).
enum class PadButton : int {
  A = 0, B, X, Y, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick,
  DpadUp, DpadRight, DpadDown, DpadLeft,
};

// A pad's axes in the order the game reads them; stick y is negative upwards, triggers go from -1
// (released) to 1 (pulled).
enum class PadAxis : int { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

static_assert(static_cast<int>(PadButton::DpadLeft) == kPadButtonCount - 1, "one enumerator per kept button");
