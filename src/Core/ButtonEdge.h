#pragma once

#include <array>

#include "Core/KeyState.h"

// The state of one key, mouse button or pad button in the current frame, made from the press and release
// events of each poll.
// A press seen by a poll reads pressed for that frame and held afterwards; a release reads released for that
// frame and up afterwards. Changes after the first one within a poll are shown one per frame in the following
// frames, so a press and release within one poll reads pressed in that frame and released in the next.
class ButtonEdge {
 public:
  // Records a press (KeyState::Pressed) or a release (KeyState::Released) seen during the current poll.
  void Record(KeyState change);
  // Records a press or a release when down differs from the level the recorded changes have left; for sources
  // that report a level (pad buttons) rather than events.
  void Follow(bool down);
  // Moves the state on by one frame, right after the poll; takes the next waiting change when the poll brought none.
  void Advance();
  // The state of this frame.
  KeyState Get() const { return m_state; }

 private:
  // Whether the button is down after every change recorded so far, shown or waiting.
  bool LatestDown() const;

  KeyState m_state = KeyState::Up;
  KeyState m_previous = KeyState::Up;
  bool m_changedThisPoll = false;
  // At most three changes wait (a release, then a whole tap); beyond that a new change cancels the last waiting
  // one, so taps coming faster than the frames can show them merge instead of piling up.
  std::array<KeyState, 3> m_waiting{};
  int m_waitingCount = 0;
};
