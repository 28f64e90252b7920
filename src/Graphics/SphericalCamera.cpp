/*
 * Keeps a camera on a sphere around a target object and turns it by player input or by scripted
 * moves. SetTarget resets the orbit and the projection; after that Update calls Follow, which
 * reads input, advances a running distance change, limits the angles and derives position and
 * front from them. RotateTo and the two Start methods work on the same yaw, pitch and distance, so
 * their effect reaches the position at the next Follow.
 */
#include "Graphics/SphericalCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/InputManager.h"
#include "Graphics/MatchPlayers.h"
#include "Graphics/Window.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kDeadZone = 0.2f;

bool IsTorpedo(const GameObject& object) { return object.name.find("Torpedo") != std::string::npos; }

bool Held(const InputManager& input, Key key) { return input.GetKey(key) == KeyState::Held; }
}  // namespace

float SphericalCamera::TargetViewportAspect() const {
  const MatchPlayers& match = MatchPlayers::Current();
  // The viewport of the player the camera belongs to, whatever it follows (its ship, torpedo or blast).
  const MatchPlayer* player = match.FindPlayerByCamera(this);
  // Without an owning player the target's own name picks the viewport. Outside a local game both
  // are overruled by the local player's name.
  std::string viewportName = player ? player->name : target->name;
  if (!match.localGame) viewportName = match.localPlayerName;
  const auto& viewports = Window::GetInstance().GetViewports();
  const auto found = viewports.find(viewportName);
  // The zero height test also keeps the division below defined; SetTarget takes 0 as the sign to
  // use the framebuffer's shape instead.
  if (found == viewports.end() || found->second.height == 0) return 0.0f;
  return static_cast<float>(found->second.width) / static_cast<float>(found->second.height);
}

void SphericalCamera::SetTarget(GameObject& newTarget, float newDistance, float newYaw) {
  yaw = newYaw;
  pitch = 20.0f;
  bobPhase = 0.0f;
  bobAmplitude = 1.0f;
  bobSpeed = 1.5f;
  zooming = false;
  distance = newDistance;
  target = &newTarget;
  const Transform* transform = newTarget.GetComponent<Transform>();
  const glm::vec3 centre = transform ? transform->position : glm::vec3(0.0f);
  // Pitch splits the distance into a level part and a height. At distance 100 and pitch 20 the
  // camera stands about 94 out and 34 up, plus the fixed 10; yaw then turns the level part around
  // the target.
  const float horizontal = std::cos(pitch * kDegreesToRadians) * distance;
  position = {centre.x + std::cos(yaw * kDegreesToRadians) * horizontal,
              centre.y + std::sin(pitch * kDegreesToRadians) * distance + 10.0f,
              centre.z + std::sin(yaw * kDegreesToRadians) * horizontal};
  front = glm::normalize(centre - position);
  RebuildBasis();
  RebuildView();
  const float aspect = TargetViewportAspect();
  if (aspect > 0.0f)
    SetProjection(aspect);
  else
    SetProjectionFromFramebuffer();
}

void SphericalCamera::Update(float dt) {
  if (target && following) Follow(dt);
}

void SphericalCamera::Follow(float dt) {
  if (!target || target->name.empty()) return;
  const Transform* transform = target->GetComponent<Transform>();
  if (!transform) return;
  const MatchPlayers& match = MatchPlayers::Current();
  const bool torpedo = IsTorpedo(*target);
  const float lift = torpedo ? 30.0f : 10.0f;
  // The camera's own player turns it, also while it follows that player's torpedo.
  const MatchPlayer* player = match.FindPlayerByCamera(this);
  if (!player) return;
  const glm::vec3 centre = transform->position;
  float lookHeight = centre.y + lift;

  float yawRate = 0.0f;
  float pitchRate = 0.0f;
  if (!inputLocked) {
    const InputManager& input = Input();
    // The player's index doubles as the gamepad number.
    const int pad = static_cast<int>(player->index);
    if (input.IsPadPresent(pad)) {
      const float stickX = input.GetPadAxis(pad, PadAxis::RightX);
      const float stickY = input.GetPadAxis(pad, PadAxis::RightY);
      // Deflections up to 0.2 count as rest, so a worn stick does not drift the view. Larger ones
      // are used unscaled: 0.5 turns at 45 degrees per second.
      if (std::fabs(stickX) > kDeadZone) yawRate = stickX;
      // The sign flips here and again where the pitch is lowered by the rate, so a positive stick
      // value raises the camera.
      if (std::fabs(stickY) > kDeadZone) pitchRate = -stickY;
      yawRate *= 90.0f;
      pitchRate *= 90.0f;
    }
    // The keys are a fallback for when the stick gives no turn this frame. They add nothing on top
    // of it, and they run at 50 degrees per second against the stick's 90.
    if (yawRate == 0.0f && pitchRate == 0.0f && player->ship && player->ship->name == "Player0") {
      if (Held(input, Key::Right)) yawRate = 1.0f;
      if (Held(input, Key::Left)) yawRate = -1.0f;
      if (Held(input, Key::Up)) pitchRate = 1.0f;
      if (Held(input, Key::Down)) pitchRate = -1.0f;
      yawRate *= 50.0f;
      pitchRate *= 50.0f;
    }
  }

  if (zooming) {
    zoomElapsed += dt;
    if (zoomElapsed > zoomDuration) {
      zooming = false;
      zoomPitch = false;
    } else {
      // The distance is computed afresh from the stored start and the elapsed time, not added to,
      // so uneven frame times do not build up an error.
      distance = Lerp(zoomStartDistance, zoomEndDistance, zoomElapsed, zoomDuration, EaseInOutQuad);
      if (zoomPitch) pitch = Lerp(zoomStartPitch, zoomEndPitch, zoomElapsed, zoomDuration, EaseInOutQuad);
    }
  }

  yaw += yawRate * dt;
  // While a distance change also drives the pitch, the player's pitch input is left out, or the
  // two would pull against each other.
  if (!pitchLocked && !zoomPitch) pitch -= pitchRate * dt;
  if (yaw > 360.0f)
    yaw = 0.0f;
  else if (yaw < 0.0f)
    yaw = 360.0f;
  // Staying at or below 40 degrees keeps the camera well away from straight overhead, where the
  // level distance shrinks to nothing and yaw has no effect.
  pitch = std::clamp(pitch, 0.0f, 40.0f);
  if (heightLocked) lookHeight = lift + lockedHeight;

  const float horizontal = std::cos(pitch * kDegreesToRadians) * distance;
  position = {centre.x + std::cos(yaw * kDegreesToRadians) * horizontal,
              lookHeight + std::sin(pitch * kDegreesToRadians) * distance,
              centre.z + std::sin(yaw * kDegreesToRadians) * horizontal};
  bobPhase += dt * bobSpeed;
  // 6.2831855 is one full turn in radians. The sine is near zero there, so restarting at 0 causes
  // no visible jump.
  if (bobPhase > 6.2831855f) bobPhase = 0.0f;
  position.y += std::sin(bobPhase) * bobAmplitude;
  // Taken after the bob has moved the position, so the look-at point stays in the middle of the
  // view while the camera rises and sinks.
  front = glm::normalize(glm::vec3(centre.x, lookHeight, centre.z) - position);
}

void SphericalCamera::RotateTo(float targetYaw, float targetPitch, bool begin, float elapsed, float duration,
                               bool eased) {
  const float current = yaw;
  float gap;
  // More than half a turn apart means the way through 0 is shorter. From 350 to 10 the gap is 360
  // - 350 + 10 = 20, and from 10 to 350 it is -(360 - 350 + 10) = -20.
  if (std::max(current, targetYaw) - std::min(current, targetYaw) > 180.0f)
    gap = targetYaw > current ? -(360.0f - targetYaw + current) : 360.0f - current + targetYaw;
  else
    gap = targetYaw - current;
  // An eased turn needs begin set on its first call. Later calls see a yaw that has already moved,
  // so they must rely on the remembered gap and pitch.
  if (begin) {
    rotateGap = gap;
    rotateStartPitch = pitch;
  }
  if (eased) {
    // The start is rebuilt as target minus gap. Turning from 350 to 10 runs from -10 up to 10, and
    // the wrap below brings -10 back to 350.
    yaw = Lerp(targetYaw - rotateGap, targetYaw, elapsed, duration, EaseInOutQuad);
    pitch = Lerp(rotateStartPitch, targetPitch, elapsed, duration, EaseInOutQuad);
  } else {
    // This mode ignores elapsed and duration and leaves the pitch alone. A gap of 20 moves 1
    // degree, then 0.95, and so on, so its speed depends on how often it is called.
    yaw = current + gap * 0.05f;
  }
  if (yaw > 360.0f)
    yaw -= 360.0f;
  else if (yaw < 0.0f)
    yaw += 360.0f;
}

void SphericalCamera::StartDistanceChange(float endDistance, float duration) {
  zooming = true;
  zoomPitch = false;
  // Starting from the present distance lets a new change take over from a running one without a
  // jump.
  zoomStartDistance = distance;
  zoomEndDistance = endDistance;
  zoomElapsed = 0.0f;
  zoomDuration = duration;
}

void SphericalCamera::StartDistanceAndPitchChange(float endDistance, float endPitch, float duration) {
  // Has to come first, because it clears zoomPitch.
  StartDistanceChange(endDistance, duration);
  zoomPitch = true;
  zoomStartPitch = pitch;
  zoomEndPitch = endPitch;
}
