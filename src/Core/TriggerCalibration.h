#pragma once

#include <array>
#include <vector>

#include "Core/GamepadLayout.h"

// Makes every pad's triggers read -1 at rest. Many Linux pads report an untouched trigger as 0 rather than
// -1, which the game would read as half pulled (ships aiming and firing at match start). The value each trigger
// axis shows at the first reading of a pad is taken as its rest and mapped to -1, its full pull staying 1.
class TriggerCalibration {
 public:
  // A first reading above this is a trigger already held, not a rest value: -1 is assumed instead.
  static constexpr float kHighestRest = 0.5f;

  // Rescales the trigger axes of a reading of pad (0 to 3); the first reading after Forget sets the rests.
  void Apply(int pad, std::vector<float>& axes);
  // The pad went away: its next reading is a first reading again.
  void Forget(int pad);

 private:
  struct PadRest {
    bool measured = false;
    std::array<float, 2> rest{-1.0f, -1.0f};
  };
  std::array<PadRest, kPadCount> m_pads{};
};
