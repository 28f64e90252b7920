#pragma once

// The state of a key, mouse button or pad button in the current frame.
enum class KeyState : int {
  Up = 0,        // not pressed
  Pressed = 1,   // went down this frame
  Held = 2,      // went down in an earlier frame and is still down
  Released = 3,  // went up this frame
};
