#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Math/Interpolation.h"

class InputManager;

// A viewpoint with its view and projection matrices. Callers start eased moves (the transition) and shakes
// by writing the fields below; UpdateMatrices carries them out once per frame before anything is drawn.
// Angles are degrees.
class Camera {
 public:
  // Defaults below; the projection takes the window's framebuffer aspect. up equals right here, so the view
  // is meaningful only after the first UpdateMatrices.
  Camera();
  // Looks along direction (normalised) from position, with the basis and view formed at once.
  Camera(const glm::vec3& position, const glm::vec3& direction, float fov, float nearPlane, float farPlane);
  virtual ~Camera() = default;

  // The frame's step with the frame timer's time step.
  void UpdateMatrices();
  // The frame's step over dt seconds: the transition or Update, the basis from front, the shake, the view.
  void UpdateMatrices(float dt);
  // Per-frame movement of the camera kind; nothing for a plain camera. dt is the frame's time step.
  virtual void Update(float dt);

  // Turns front, right and up in place by a random shake of amplitude intensity (degrees) at normalised
  // time t of its envelope (0 at t = 0 and t = 1, full at t = 0.5). Nothing is renormalised.
  static void Shake(float intensity, float t, glm::vec3& front, glm::vec3& right, glm::vec3& up);
  // (Re)starts a one-shot shake of duration seconds at intensity, unless the camera is in its held shake.
  void StartTimedShake(float duration, float intensity);
  // Forms projection for the given aspect (width / height); a zero or invalid aspect uses 16 / 9.
  void SetProjection(float aspect);
  // Forms projection from the window's current framebuffer size.
  void SetProjectionFromFramebuffer();
  // right = normalise(-front.z, 0, front.x), up = normalise(cross(right, front)).
  void RebuildBasis();
  // view = lookAt(position, position + front, up).
  void RebuildView();

  // The input the cameras read: the game's InputManager unless another was given (tests, tools).
  static const InputManager& Input();
  // Makes the cameras read input; null goes back to the game's InputManager.
  static void UseInput(const InputManager* input);

  glm::vec3 position{0.0f, 0.0f, 0.0f};
  glm::vec3 front{-1.0f, 0.0f, 0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{1.0f, 0.0f, 0.0f};
  float fov = 80.0f;
  float nearPlane = 0.1f;
  float farPlane = 1000000.0f;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};

  float transitionElapsed = 0.0f;
  float transitionDuration = 0.0f;
  bool transitionActive = false;
  glm::vec3 transitionStartPosition{0.0f};
  glm::vec3 transitionEndPosition{0.0f};
  glm::vec3 transitionStartFront{-1.0f, 0.0f, 0.0f};
  glm::vec3 transitionEndFront{-1.0f, 0.0f, 0.0f};
  // Applied to the normalised time; empty means linear.
  Easing transitionEasing = EaseInQuad;

  bool shakeActive = false;
  // false: a timed shake over shakeDuration; true: a held shake until shakeStopRequested.
  bool shakeContinuous = false;
  bool shakeStopRequested = false;
  float shakeDuration = 0.0f;
  float shakeElapsed = 0.0f;
  float shakeIntensity = 0.0f;

 private:
  void StepTransition(float dt);
  void StepShake(float dt);
};
