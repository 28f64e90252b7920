#pragma once

// The sizes of a ship's life bar as its two billboard bars ("LifeBarCurrent", "LifeBarMax") need them;
// the ship's life-bar component implements it.
class LifeBarGeometry {
 public:
  virtual ~LifeBarGeometry() = default;
  // How far each bar is pushed towards or away from the camera (0.2 by default).
  virtual float BarSize() const = 0;
  // How far both bars are shifted against the camera-facing right vector (20 by default).
  virtual float BarWidth() const = 0;
};
