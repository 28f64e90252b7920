#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "Graphics/Camera.h"

class Scene;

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

  // Reads "Camera_Position", "Camera_TurnSpeed" and "Camera_MovementSpeed" of a scene's top-level object;
  // a missing key keeps its value.
  void ReadSceneKeys(const nlohmann::json& topLevel);
  // Writes the same three keys.
  void WriteSceneKeys(nlohmann::json& topLevel) const;
  // Camera 0 of the Renderer when it is the editor camera, else null.
  static EditorCamera* Find();
  // Makes every scene load and save the three keys of this camera.
  static void RegisterSceneKeys(Scene& scene, const std::shared_ptr<EditorCamera>& camera);
};
