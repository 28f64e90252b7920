#pragma once

#include "Graphics/Camera.h"

// The level editor's free-flying camera: W/S/A/D, Space and left Shift move it, the middle mouse button pans
// and the right one looks around.
class EditorCamera : public Camera {
 public:
  using Camera::Camera;

  // Keyboard and mouse flight over dt seconds; the look never tilts past a front.y of 0.9 either way.
  void Update(float dt) override;

  // Mouse-look rate in degrees per second per unit of mouse movement.
  float turnSpeed = 1.0f;
  // Flight speed in units per second.
  float movementSpeed = 1.0f;
};
