#pragma once

#include <array>

#include "Core/GamepadLayout.h"
#include "Core/IGamepadSource.h"

// Gamepads under a test's control: each pad can be plugged in, its buttons held and its axes pushed; the
// input manager reads them at its next poll.
class ScriptedPads final : public IGamepadSource {
 public:
  struct Pad {
    bool present = false;
    std::array<float, 6> axes{};
    std::array<bool, kPadButtonCount> buttons{};
  };

  bool Read(int pad, GamepadReading& reading) override {
    if (pad < 0 || pad >= kPadCount || !pads[pad].present) return false;
    reading.axes.assign(pads[pad].axes.begin(), pads[pad].axes.end());
    reading.buttons.assign(pads[pad].buttons.begin(), pads[pad].buttons.end());
    return true;
  }

  Pad& operator[](int pad) { return pads[pad]; }
  void Hold(int pad, PadButton button, bool down) { pads[pad].buttons[static_cast<int>(button)] = down; }
  void Push(int pad, PadAxis axis, float value) { pads[pad].axes[static_cast<int>(axis)] = value; }

  std::array<Pad, kPadCount> pads{};
};

// Forwards the input manager's reads to pads the test keeps hold of.
class PadsView final : public IGamepadSource {
 public:
  explicit PadsView(ScriptedPads& pads) : m_pads(pads) {}
  bool Read(int pad, GamepadReading& reading) override { return m_pads.Read(pad, reading); }

 private:
  ScriptedPads& m_pads;
};
