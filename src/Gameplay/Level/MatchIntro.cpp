/*
 * Flies a ship's cinematic camera along its path, then hands view and controls to the player.
 * Initialize raises the match-wide intro flags, the first Update mirrors the path and fetches the
 * cameras, and later ones advance two clocks, one for the flight and one for the swing of the
 * gaze. When both have run out, or on a skip, EndIntro lowers the flags and gives control back.
 */
#include "Gameplay/Level/MatchIntro.h"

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
#include "Core/Log.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/GameManager.h"
#include "Graphics/Camera.h"
#include "Graphics/SphericalCamera.h"
#include "Graphics/Window.h"
#include "Math/BezierCurveComp.h"
#include "Math/Interpolation.h"
#include "Network/BaseNetwork.h"
#include "Network/NetworkManager.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
// 60 cos 20 degrees, and 60 sin 20 degrees + 10.
constexpr float kCircleRadius = 56.381557f;
constexpr float kCircleHeight = 30.521208f;
// The two circle constants above are worked out from this distance. Changing it alone would make
// the view jump at the hand-over, because the flight ends on that circle.
constexpr float kFollowDistance = 60.0f;


// Width over height, or 0 when the viewport is unknown or has no height; UpdateProjections takes 0
// as a sign to leave the projection alone.
float AspectOf(const std::string& viewportName) {
  const auto& viewports = Window::GetInstance().GetViewports();
  const auto found = viewports.find(viewportName);
  if (found == viewports.end() || found->second.height == 0) return 0.0f;
  return static_cast<float>(found->second.width) / static_cast<float>(found->second.height);
}
}  // namespace

void MatchIntro::Initialize() {
  m_movement = owner ? owner->GetComponent<BoatMovement>() : nullptr;
  if (!m_movement) {
    enabled = false;
    return;
  }
  const BezierCurveComp* curve = owner->GetComponent<BezierCurveComp>();
  if (!curve || curve->controlPoints.empty()) {
    Log::CoreWarn("Match intro of \"" + owner->name + "\": no path to fly; the ship starts without the intro");
    enabled = false;
    return;
  }
  // Both early returns come before this line, so a ship without an intro keeps its control and
  // leaves the match flags as they were.
  m_movement->m_hasControl = false;
  m_path = curve->controlPoints;
  GameObject* chalice = Scene::GetInstance().FindObjectByName(kMiddleChalice);
  if (!chalice) chalice = Scene::GetInstance().FindObjectByName(kFallbackChalice);
  const Transform* chaliceTransform = chalice ? chalice->GetComponent<Transform>() : nullptr;
  if (chaliceTransform)
    m_chalicePosition = chaliceTransform->position;
  else
    Log::CoreWarn("Match intro of \"" + owner->name + "\": no chalice to look at; the camera looks at the origin");
  GameManager& match = GameManager::GetInstance();
  match.m_introPlaying = true;
  match.m_cinematic = true;
  match.m_matchRunning = false;
}

void MatchIntro::Edit() {
  ImGui::Text("Side: %d", m_side);
  ImGui::Text("Path points: %d", static_cast<int>(m_path.size()));
  ImGui::Text("Flight: %.2f / %.2f s", static_cast<double>(m_flightTime), static_cast<double>(m_flightDuration));
  ImGui::Text("Swing: %.2f / %.2f s", static_cast<double>(m_panTime), static_cast<double>(m_panDuration));
}

glm::vec3 MatchIntro::ShipPosition() const {
  const Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr;
  return transform ? transform->position : glm::vec3(0.0f);
}

glm::vec3 MatchIntro::CirclePoint(float angleDegrees) const {
  if (!owner) return glm::vec3(0.0f);
  const glm::vec3 ship = ShipPosition();
  const float angle = angleDegrees * kDegreesToRadians;
  return {ship.x + kCircleRadius * std::cos(angle), ship.y + kCircleHeight, ship.z + kCircleRadius * std::sin(angle)};
}

// A tie on x counts as east and a tie on z as south. A ship at (-100, 0, 50) with the chalice at
// the origin is west and north, so 0; a ship right on the chalice gives 3.
int MatchIntro::SideOf(const glm::vec3& ship, const glm::vec3& chalice) {
  const bool west = ship.x < chalice.x;
  const bool north = ship.z > chalice.z;
  if (west) return north ? 0 : 2;
  return north ? 1 : 3;
}

float MatchIntro::HandOverYaw(int side) { return side == 0 || side == 2 ? 180.0f : 0.0f; }

// Reflects a coordinate by turning its offset from the chalice round: with the chalice at x = 10,
// a point at x = -30 lands at 10 - (-40) = 50. The last point is replaced instead, as the caller's
// end already lies in the ship's own corner.
std::vector<glm::vec3> MatchIntro::MirrorPath(std::vector<glm::vec3> path, const glm::vec3& chalice, int side,
                                              const glm::vec3& end) {
  if (path.empty()) return path;
  const bool mirrorX = side == 1 || side == 3;
  const bool mirrorZ = side == 2 || side == 3;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    if (mirrorX) path[i].x = chalice.x - (path[i].x - chalice.x);
    if (mirrorZ) path[i].z = chalice.z - (path[i].z - chalice.z);
  }
  path.back() = end;
  return path;
}

// Mirrors the stored path in place, so a second call would undo the first; m_prepared in Update
// keeps it to one.
void MatchIntro::OrientPath() {
  m_side = SideOf(ShipPosition(), m_chalicePosition);
  m_path = MirrorPath(m_path, m_chalicePosition, m_side, CirclePoint(HandOverYaw(m_side)));
}

void MatchIntro::UpdateProjections() const {
  GameManager& match = GameManager::GetInstance();
  if (!match.m_localGame) return;
  const int players = match.m_numPlayers;
  if (players < 2 || players > GameManager::kMaxPlayers) return;
  for (int i = 0; i < players; ++i) {
    const PlayerInfo* record = match.FindPlayer("Player" + std::to_string(i));
    if (!record || !record->m_cinematicCamera) continue;
    // With three players the two lower players share the quarter shape of "Player1".
    const float aspect = AspectOf(players == 3 && i > 0 ? "Player1" : "Player0");
    if (aspect > 0.0f) record->m_cinematicCamera->SetProjection(aspect);
  }
}

bool MatchIntro::SkipPressed() {
  const InputManager& input = Level::Input();
  if (input.GetKey(Key::Enter) == KeyState::Pressed) return true;
  for (int pad = 0; pad < 4; ++pad)
    if (input.IsPadPresent(pad) && input.GetPadButton(pad, PadButton::Start) == KeyState::Pressed) return true;
  return false;
}

// Normalising a zero vector would give NaN, so a camera standing on the point keeps its old front.
void MatchIntro::LookAt(const glm::vec3& point) const {
  const glm::vec3 direction = point - m_cinematicCamera->position;
  if (glm::length(direction) > 1e-4f) m_cinematicCamera->front = glm::normalize(direction);
}

void MatchIntro::Update() {
  if (!owner) return;
  GameManager& match = GameManager::GetInstance();
  UpdateProjections();
  if (!m_prepared) {
    m_prepared = true;
    OrientPath();
    const PlayerInfo* record = match.FindPlayer(owner->name);
    if (!record || !record->m_cinematicCamera) {
      Log::CoreWarn("Match intro of \"" + owner->name + "\": no player or no cinematic camera; the intro is skipped");
      // No follow camera has been stored yet, so this gives back control and flags but leaves the
      // view alone.
      EndIntro();
      return;
    }
    m_cinematicCamera = record->m_cinematicCamera;
    m_followCamera = record->m_followCamera;
  }
  // In a network game both clocks wait until the peer is in the game, and the skip keys are not
  // read.
  if (!match.m_localGame) {
    const BaseNetwork* peer = NetworkManager::CurrentPeer();
    if (!peer || !peer->m_inGame) return;
  } else if (SkipPressed()) {
    EndIntro();
    return;
  }
  const float dt = FrameTimer::GetInstance().dt();
  if (m_panStarted && !m_panDone) {
    const glm::vec3 target = ShipPosition() + glm::vec3(0.0f, 10.0f, 0.0f);
    LookAt(LerpVec3(m_chalicePosition, target, m_panTime, m_panDuration, EaseOutQuad));
    m_panTime += dt;
    if (m_panTime > m_panDuration) m_panDone = true;
  }
  if (!m_flightDone) {
    m_cinematicCamera->position = BezierPoint(m_path, m_flightTime, m_flightDuration);
    if (!m_panStarted) LookAt(m_chalicePosition);
    m_flightTime += dt;
    // With the defaults the swing starts at 0.92 * 15 = 13.8 s and lasts 1.7 s, so it ends about
    // half a second after the flight; the camera waits at the path's end meanwhile.
    if (m_flightTime / m_flightDuration > kSwingStart && !m_panStarted) {
      m_panStarted = true;
      m_panTime = 0.0f;
      m_panDuration = kSwingDuration;
    }
    if (m_flightTime > m_flightDuration) {
      // The step above used the time before dt was added, so the exact end point is set here for
      // the hand-over.
      m_cinematicCamera->position = m_path.back();
      m_flightDone = true;
    }
    if (!m_flightDone) return;
  }
  if (m_flightDone && m_panDone) EndIntro();
}

void MatchIntro::EndIntro() {
  if (owner) {
    // Yaw and distance are the ones the path's last point was built from, so after a full flight
    // the follow camera takes over from the same place.
    if (auto* follow = dynamic_cast<SphericalCamera*>(m_followCamera.get()))
      follow->SetTarget(*owner, kFollowDistance, HandOverYaw(m_side));
    else
      Log::CoreWarn("Match intro of \"" + owner->name + "\": the follow camera is missing or does not orbit; it is "
                    "left where it is");
  }
  GameManager& match = GameManager::GetInstance();
  match.m_introPlaying = false;
  match.m_cinematic = false;
  match.m_matchRunning = true;
  if (m_movement) m_movement->m_hasControl = true;
  enabled = false;
}
