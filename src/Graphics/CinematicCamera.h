#pragma once

#include "Graphics/Camera.h"

// The match intro's flying camera: the intro code writes its position, front and projection every frame.
class CinematicCamera : public Camera {
 public:
  using Camera::Camera;
};
