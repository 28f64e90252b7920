#pragma once

#include <functional>

class IComp;

// What the ship state and the arena limits do to a ship's steering component ("BoatMovement"), which the
// steering supplies when it registers; a hook left empty does nothing. Every hook gets the ship's steering
// component.
struct SteeringHooks {
  // Sinking: the forced stop that shifts the ship down to gear 0 once it steers again.
  std::function<void(IComp&)> forceStop;
  // Sent back at the arena limit: no knock-back, no control, the camera swung behind at once and its input
  // locked.
  std::function<void(IComp&)> holdAtLimit;
  // Every frame at the limit and once when leaving it: gear 3 and a speed raise.
  std::function<void(IComp&)> onLevelLimitHit;
  // Leaving the limit: control and camera input back.
  std::function<void(IComp&)> releaseFromLimit;

  // The hooks in use.
  static SteeringHooks& Current();
  // The ship's steering component (its "BoatMovement"), null when it has none.
  static IComp* SteeringOf(const class GameObject& ship);
};
