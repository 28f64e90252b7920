/*
 * Plays the winner sequence in phases once the match is marked as over, one step per Update. Ships
 * are stopped first; a local game then grows the winner's viewport, eases the camera in and
 * circles the ship, while a network game goes straight to the camera, easing in on the winner's
 * machine and flying over on the others. The prepared flags mark the first step of a phase, where
 * its starting values are captured; m_growDone and m_spinning let the next phase begin.
 */
#include "Gameplay/Level/MatchOutro.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/MatchRecords.h"
#include "Graphics/SphericalCamera.h"
#include "Graphics/Window.h"
#include "Math/Interpolation.h"
#include "Network/BoatMovementNetworking.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kLookHeight = 10.0f;

bool Held(KeyState state) { return state == KeyState::Held; }

}  // namespace

void MatchOutro::Initialize() {
  m_shipsStopped = false;
  m_growTime = 0.0f;
  m_growPrepared = false;
  m_growDone = false;
  m_orbitPrepared = false;
  m_orbitTime = 0.0f;
  m_movePrepared = false;
  m_moveTime = 0.0f;
  m_spinning = false;
}

void MatchOutro::Edit() {
  ImGui::Text("Ships stopped: %s", m_shipsStopped ? "yes" : "no");
  ImGui::Text("Growth: %.2f / %.2f s", static_cast<double>(m_growTime), static_cast<double>(m_growDuration));
  ImGui::Text("Ease-in: %.2f / %.2f s", static_cast<double>(m_orbitTime), static_cast<double>(m_orbitDuration));
  ImGui::Text("Spinning: %s", m_spinning ? "yes" : "no");
}

bool MatchOutro::ShortcutHeld() {
  const InputManager& input = Level::Input();
  if (Held(input.GetKey(Key::LeftControl)) && Held(input.GetKey(Key::O))) return true;
  return input.IsPadPresent(0) && Held(input.GetPadButton(0, PadButton::Start)) &&
         Held(input.GetPadButton(0, PadButton::A));
}

SphericalCamera* MatchOutro::FollowCameraOf(const std::string& playerName) {
  const PlayerInfo* record = GameManager::GetInstance().FindPlayer(playerName);
  return record ? dynamic_cast<SphericalCamera*>(record->m_followCamera.get()) : nullptr;
}

void MatchOutro::Update() {
  GameManager& match = GameManager::GetInstance();
  if (ShortcutHeld()) {
    match.m_matchOver = true;
    match.m_matchRunning = false;
  }
  if (!match.m_matchOver) return;
  if (!m_shipsStopped) StopShips();
  if (match.m_localGame)
    UpdateLocal();
  else
    UpdateNetwork();
}

void MatchOutro::StopShips() {
  // By the records' names: the players need not be numbered without gaps.
  for (const auto& [playerName, record] : GameManager::GetInstance().m_players) {
    GameObject* ship = Scene::GetInstance().FindObjectByName(playerName);
    if (!ship) continue;
    // A steered ship has its motion state cleared before its component is disabled, so no speed or
    // turn is left in it; a mirrored ship is just disabled.
    if (BoatMovement* movement = ship->GetComponent<BoatMovement>()) {
      movement->m_gear = 0;
      movement->m_speed = 0.0f;
      movement->m_steeringRight = movement->m_steeringLeft = false;
      movement->m_tilting = movement->m_tiltReturning = false;
      movement->m_tiltingRight = movement->m_tiltingLeft = false;
      movement->m_knockedBack = true;
      movement->enabled = false;
    } else if (BoatMovementNetworking* mirror = ship->GetComponent<BoatMovementNetworking>()) {
      mirror->enabled = false;
    }
  }
  m_shipsStopped = true;
}

void MatchOutro::UpdateLocal() {
  const GameManager& match = GameManager::GetInstance();
  const float dt = FrameTimer::GetInstance().dt();
  if (!m_growDone) {
    Window& window = Window::GetInstance();
    const auto& viewports = window.GetViewports();
    const auto winner = viewports.find(match.m_winnerName);
    // No winner (the shortcut) or a winner without a viewport: the ships stay stopped, nothing grows.
    if (winner == viewports.end()) return;
    if (!m_growPrepared) {
      // Captured once, because GrowWinnerViewport overwrites this entry of the window; reading it
      // again would start each step from the last one's result.
      m_startViewport = winner->second;
      const auto [width, height] = window.GetFramebufferSize();
      m_fullViewport = Viewport(0, 0, width, height);
      m_growPrepared = true;
    }
    GrowWinnerViewport();
    return;
  }
  SphericalCamera* camera = FollowCameraOf(match.m_winnerName);
  if (!camera) return;
  // The yaw also advances during the ease-in, so the camera already turns while it closes in. At
  // the default 40 degrees per second a full circle takes 9 s.
  if (!m_spinning) OrbitWinnerCamera(*camera);
  camera->yaw += dt * m_spinSpeed;
}

// Half way through, the easing gives one half: from (960, 0, 960, 1080) to (0, 0, 1920, 1080) the
// result is (480, 0, 1440, 1080) with aspect 1.33. The aspect comes from the unrounded sizes, so
// it does not jump with whole pixels; 0 tells the caller to leave the projection alone.
Viewport MatchOutro::GrownViewport(const Viewport& start, const Viewport& full, float t, float duration,
                                   float& aspect) {
  const auto lerp = [t, duration](float from, float to) { return Lerp(from, to, t, duration, EaseInOutQuad); };
  const float x = lerp(static_cast<float>(start.x), static_cast<float>(full.x));
  const float y = lerp(static_cast<float>(start.y), static_cast<float>(full.y));
  const float w = lerp(static_cast<float>(start.width), static_cast<float>(full.width));
  const float h = lerp(static_cast<float>(start.height), static_cast<float>(full.height));
  aspect = h > 0.0f ? w / h : 0.0f;
  return Viewport(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
                  static_cast<unsigned int>(std::ceil(w)), static_cast<unsigned int>(std::ceil(h)));
}

void MatchOutro::GrowWinnerViewport() {
  const GameManager& match = GameManager::GetInstance();
  // A reference to the window's own entry, so the assignments below change the viewport itself.
  Viewport& winner = Window::GetInstance().GetViewport(match.m_winnerName);
  float aspect = 0.0f;
  winner = GrownViewport(m_startViewport, m_fullViewport, m_growTime, m_growDuration, aspect);
  if (SphericalCamera* camera = FollowCameraOf(match.m_winnerName))
    if (aspect > 0.0f) camera->SetProjection(aspect);
  m_growTime += FrameTimer::GetInstance().dt();
  // The eased step used the time before dt was added and may have stopped short of the end, so the
  // exact full rectangle is set.
  if (m_growTime > m_growDuration) {
    winner = m_fullViewport;
    m_growDone = true;
  }
}

void MatchOutro::OrbitWinnerCamera(SphericalCamera& camera) {
  const bool begin = !m_orbitPrepared;
  if (begin) {
    m_startDistance = camera.distance;
    camera.inputLocked = true;
    m_orbitPrepared = true;
  }
  m_orbitTime += FrameTimer::GetInstance().dt();
  if (m_orbitTime > m_orbitDuration) {
    camera.pitch = m_orbitPitch;
    camera.distance = m_orbitDistance;
    m_spinning = true;
    return;
  }
  // The camera's present yaw is passed as the goal, so the ease-in changes pitch and distance and
  // leaves turning to the caller. UpdateLocal turns the camera meanwhile; UpdateNetwork does so
  // only after m_spinning is set.
  camera.RotateTo(camera.yaw, m_orbitPitch, begin, m_orbitTime, m_orbitDuration, true);
  camera.distance = Lerp(m_startDistance, m_orbitDistance, m_orbitTime, m_orbitDuration, EaseInOutQuad);
}

// At yaw 0, pitch 37 and distance 50 the offset from centre is about (39.9, 40.1, 0): 50 cos 37
// along x and 50 sin 37 + 10 upward.
glm::vec3 MatchOutro::OrbitPoint(const glm::vec3& centre, float yawDegrees, float pitchDegrees, float distance) {
  const float yaw = yawDegrees * kDegreesToRadians;
  const float pitch = pitchDegrees * kDegreesToRadians;
  return centre + glm::vec3(std::cos(yaw) * std::cos(pitch) * distance, std::sin(pitch) * distance + kLookHeight,
                            std::sin(yaw) * std::cos(pitch) * distance);
}

void MatchOutro::UpdateNetwork() {
  const GameManager& match = GameManager::GetInstance();
  const float dt = FrameTimer::GetInstance().dt();
  const std::string local = MatchRecords::LocalPlayerName();
  SphericalCamera* camera = FollowCameraOf(local);
  if (!camera) return;
  if (m_spinning) {
    camera->yaw += dt * m_spinSpeed;
    return;
  }
  if (local == match.m_winnerName) {
    OrbitWinnerCamera(*camera);
    return;
  }
  GameObject* winner = Scene::GetInstance().FindObjectByName(match.m_winnerName);
  const Transform* winnerTransform = winner ? winner->GetComponent<Transform>() : nullptr;
  if (!winnerTransform) return;
  const glm::vec3 centre = winnerTransform->position;
  // Reads m_moveEnd when called, so that has to be set first. If the end point and the winner
  // coincide there is no direction to normalise, and a fixed one is used.
  const auto towardWinner = [this, &centre] {
    const glm::vec3 direction = centre - m_moveEnd;
    return glm::length(direction) > 1e-4f ? glm::normalize(direction) : glm::vec3(-1.0f, 0.0f, 0.0f);
  };
  if (!m_movePrepared) {
    // Keeps the camera's yaw, so the fly-over ends at the point of the orbit from which the spin
    // goes on.
    m_moveEnd = OrbitPoint(centre, camera->yaw, m_orbitPitch, m_orbitDistance);
    camera->inputLocked = true;
    camera->target = winner;
    camera->transitionActive = true;
    camera->transitionElapsed = 0.0f;
    camera->transitionDuration = m_moveDuration;
    camera->transitionStartPosition = camera->position;
    camera->transitionStartFront = camera->front;
    camera->transitionEndPosition = m_moveEnd;
    camera->transitionEndFront = towardWinner();
    camera->transitionEasing = EaseInOutQuad;
    m_movePrepared = true;
  }
  // Runs beside the camera's own transition, which was given the same duration; this clock decides
  // when the orbit values are set and the spin begins. It stands still while the winner's ship
  // cannot be found.
  m_moveTime += dt;
  if (m_moveTime > m_moveDuration) {
    camera->position = m_moveEnd;
    camera->pitch = m_orbitPitch;
    camera->distance = m_orbitDistance;
    camera->front = towardWinner();
    m_spinning = true;
  }
}
