/*
 * Advances a camera by one frame and rebuilds its view. A running transition replaces the camera's
 * own Update; either may move position and front, from which right and up are derived before the
 * shake disturbs them and the view is formed. Callers drive transitions and shakes by setting
 * fields, and the steps clear the active flags when finished. The projection is formed separately,
 * in the constructors and on request.
 */
#include "Graphics/Camera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "Core/FrameTimer.h"
#include "Core/InputManager.h"
#include "Graphics/Window.h"
#include "Math/RandomEngine.h"

namespace {
constexpr float kDefaultAspect = 16.0f / 9.0f;
// Not owned: an input given to UseInput has to stay alive until it is replaced.
const InputManager* g_input = nullptr;

glm::vec3 RotateDirection(const glm::vec3& vector, float degrees, const glm::vec3& axis) {
  const glm::mat4 rotation = glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis);
  return glm::vec3(rotation * glm::vec4(vector, 0.0f));
}
}  // namespace

Camera::Camera() {
  SetProjectionFromFramebuffer();
  RebuildView();
}

Camera::Camera(const glm::vec3& eye, const glm::vec3& direction, float fieldOfView, float nearDistance,
               float farDistance)
    : position(eye),
      front(glm::normalize(direction)),
      fov(fieldOfView),
      nearPlane(nearDistance),
      farPlane(farDistance),
      transitionStartFront(0.0f),
      transitionEndFront(0.0f) {
  RebuildBasis();
  RebuildView();
  SetProjectionFromFramebuffer();
}

void Camera::UpdateMatrices() { UpdateMatrices(FrameTimer::GetInstance().dt()); }

void Camera::UpdateMatrices(float dt) {
  if (transitionActive)
    StepTransition(dt);
  else
    Update(dt);
  // Deriving right and up anew drops last frame's roll from them, so roll does not build up.
  RebuildBasis();
  if (shakeActive) StepShake(dt);
  RebuildView();
}

void Camera::Update(float) {}

void Camera::StepTransition(float dt) {
  transitionElapsed += dt;
  // A duration of 0 lands here on the first step. Copying the end values makes the move finish
  // exactly on them.
  if (transitionElapsed >= transitionDuration) {
    position = transitionEndPosition;
    front = transitionEndFront;
    transitionElapsed = 0.0f;
    transitionActive = false;
    return;
  }
  position = LerpVec3(transitionStartPosition, transitionEndPosition, transitionElapsed, transitionDuration,
                      transitionEasing);
  // A blend of two unit vectors is shorter than 1: halfway between (1, 0, 0) and (0, 0, 1) it is
  // about 0.71 long.
  front = glm::normalize(
      LerpVec3(transitionStartFront, transitionEndFront, transitionElapsed, transitionDuration, transitionEasing));
}

void Camera::StepShake(float dt) {
  if (!shakeContinuous) {
    // A timed shake without a length would divide by zero and leave the camera's vectors NaN for good.
    if (shakeDuration <= 0.0f) {
      shakeActive = false;
      shakeElapsed = 0.0f;
      return;
    }
    shakeElapsed += dt;
    Shake(shakeIntensity, shakeElapsed / shakeDuration, front, right, up);
    if (!(shakeDuration > shakeElapsed)) {
      shakeActive = false;
      shakeElapsed = 0.0f;
    }
    return;
  }
  // The fade-out runs on from the time already reached, so from the plateau near 0.5 it takes
  // about another half second to end at 1.
  if (shakeStopRequested) {
    shakeElapsed += dt;
    if (shakeElapsed >= 1.0f) {
      shakeActive = false;
      shakeContinuous = false;
      shakeStopRequested = false;
      shakeElapsed = 0.0f;
      return;
    }
    Shake(shakeIntensity, shakeElapsed, front, right, up);
    return;
  }
  // A held shake climbs for half a second, then stays at the envelope's peak, t = 0.5, until a
  // stop is requested.
  float t = 0.5f;
  if (shakeElapsed < 0.5f) {
    shakeElapsed += dt;
    t = shakeElapsed;
  }
  Shake(shakeIntensity, t, front, right, up);
}

void Camera::Shake(float intensity, float t, glm::vec3& shakenFront, glm::vec3& shakenRight, glm::vec3& shakenUp) {
  constexpr float kTwoPi = 6.2831855f;
  constexpr float kPi = 3.1415927f;
  // Climbs steeply and falls off in a smooth S-curve: t = 0.25 gives 0.71, 0.5 gives 1, 0.75 gives
  // 0.5 and 1 gives 0.
  const float envelope = t > 0.5f ? (std::sin((t - 0.25f) * kTwoPi) + 1.0f) * 0.5f : std::sin(t * kPi);
  const float amplitude = intensity * envelope;
  if (!(amplitude != 0.0f)) return;  // no range to draw from; also keeps NaN out
  const float low = -std::fabs(amplitude);
  const float high = std::fabs(amplitude);
  const float yawAngle = RandomFloat(low, high);
  shakenFront = RotateDirection(shakenFront, yawAngle, shakenUp);
  const float pitchAngle = RandomFloat(low, high);
  shakenFront = RotateDirection(shakenFront, pitchAngle, shakenRight);
  const float rollAngle = RandomFloat(low, high);
  shakenUp = RotateDirection(shakenUp, rollAngle, shakenFront);
  shakenRight = RotateDirection(shakenRight, rollAngle, shakenFront);
}

void Camera::SetProjection(float aspect) {
  // The negated comparison is also true for NaN, so that takes the default too.
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = kDefaultAspect;
  projection = glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
}

void Camera::SetProjectionFromFramebuffer() {
  const auto [width, height] = Window::GetInstance().GetFramebufferSize();
  // A minimised window (or none yet) has no size to take the aspect from.
  SetProjection(height == 0 ? 0.0f : static_cast<float>(width) / static_cast<float>(height));
}

void Camera::RebuildBasis() {
  // front must not be vertical, or this vector has no length to normalise. Front (-1, 0, 0) gives
  // right (0, 0, -1) and up (0, 1, 0).
  right = glm::normalize(glm::vec3(-front.z, 0.0f, front.x));
  up = glm::normalize(glm::cross(right, front));
}

void Camera::RebuildView() { view = glm::lookAt(position, position + front, up); }

const InputManager& Camera::Input() { return g_input ? *g_input : InputManager::GetInstance(); }

void Camera::UseInput(const InputManager* input) { g_input = input; }

void Camera::StartTimedShake(float duration, float intensity) {
  // A held shake that is still fading out counts as held here too.
  if (shakeContinuous) return;
  shakeActive = true;
  shakeContinuous = false;
  shakeStopRequested = false;
  shakeDuration = duration;
  shakeElapsed = 0.0f;
  shakeIntensity = intensity;
}
