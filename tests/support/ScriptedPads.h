#pragma once

#include <iterator>

#include "Core/GamepadLayout.h"
#include "Core/IGamepadSource.h"

// Pads whose sticks and buttons a test sets; a pad reads as absent until it is made present.
class ScriptedPads final : public IGamepadSource {
 public:
  struct Pad {
    bool present = false;
    float axes[6] = {0, 0, 0, 0, -1, -1};
    bool buttons[kPadButtonCount] = {};
  };
  explicit ScriptedPads(Pad* pads) : m_pads(pads) {}
  bool Read(int pad, GamepadReading& reading) override {
    if (pad < 0 || pad >= kPadCount || !m_pads[pad].present) return false;
    reading.axes.assign(std::begin(m_pads[pad].axes), std::end(m_pads[pad].axes));
    reading.buttons.assign(std::begin(m_pads[pad].buttons), std::end(m_pads[pad].buttons));
    return true;
  }

 private:
  Pad* m_pads;
};

// Pads a test keeps (kPadCount of them), with the moves the menus' scripts make.
struct PadSet {
  ScriptedPads::Pad pads[kPadCount];

  ScriptedPads::Pad& operator[](int pad) { return pads[pad]; }
  void Hold(int pad, PadButton button, bool down) { pads[pad].buttons[static_cast<int>(button)] = down; }
  void Push(int pad, PadAxis axis, float value) { pads[pad].axes[static_cast<int>(axis)] = value; }
};
