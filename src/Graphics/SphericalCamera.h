#pragma once

#include "Graphics/Camera.h"

class GameObject;

// A player's match camera: orbits its target at distance, yaw and pitch, turned by the player's right stick
// (or, for "Player0", the arrow keys), with eased distance changes and a gentle vertical bob. The players it
// serves come from MatchPlayers::Current().
class SphericalCamera : public Camera {
 public:
  using Camera::Camera;

  // Places the camera behind newTarget (which must carry a Transform) at newDistance and newYaw, pitch 20,
  // and forms the projection from the viewport the target's player looks through.
  void SetTarget(GameObject& newTarget, float newDistance, float newYaw);
  // Runs Follow while a target is set and following is on.
  void Update(float dt) override;
  // One frame of orbit, input, distance change and bobbing over dt seconds; nothing for a target without a
  // name or a Transform, or without a player owning the camera.
  void Follow(float dt);
  // Turns yaw towards targetYaw the short way: eased from the gap remembered at begin, or five per cent of
  // the remaining gap per call.
  void RotateTo(float targetYaw, float targetPitch, bool begin, float elapsed, float duration, bool eased);
  // Starts an eased change of the orbit distance from the current one to endDistance over duration seconds.
  void StartDistanceChange(float endDistance, float duration);
  // As StartDistanceChange, moving the pitch to endPitch over the same time.
  void StartDistanceAndPitchChange(float endDistance, float endPitch, float duration);

  GameObject* target = nullptr;
  float distance = 0.0f;
  // Degrees about the vertical, kept in [0, 360].
  float yaw = 0.0f;
  // Degrees above the target, kept in [0, 40] by Follow.
  float pitch = 0.0f;
  // Radians.
  float bobPhase = 0.0f;
  float bobSpeed = 1.0f;
  float bobAmplitude = 1.0f;
  // Remembered by RotateTo at the start of an eased turn.
  float rotateGap = 0.0f;
  float rotateStartPitch = 0.0f;
  bool inputLocked = false;
  bool pitchLocked = false;
  bool zooming = false;
  // The running distance change also moves the pitch.
  bool zoomPitch = false;
  float zoomEndPitch = 0.0f;
  float zoomStartPitch = 0.0f;
  float zoomEndDistance = 0.0f;
  float zoomStartDistance = 0.0f;
  float zoomElapsed = 0.0f;
  float zoomDuration = 0.0f;
  // The look-at height stays at lockedHeight (plus the lift) instead of following the target.
  bool heightLocked = false;
  float lockedHeight = 0.0f;
  bool following = true;

 private:
  // The aspect of the viewport the target is seen through, 0 when there is none.
  float TargetViewportAspect() const;
};
