/*
 * Moves and animates a boat from states received over the network. ApplyRemoteState stores gear
 * and velocity, turns the boat to its new heading and notes the turning side; Update then runs the
 * lean and the bobbing, writes both into the rotation and passes the velocity to the rigid body.
 * Gear, 0 to 3, selects the entry of each tuning array. Initialize must come first, since it fills
 * those arrays and looks up the components the other methods use.
 */
#include "Network/BoatMovementNetworking.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <imgui.h>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Graphics/ParticleSystem.h"
#include "Math/Interpolation.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kParallel = 1e-5f;
// The lean advances by a fixed step per update, whatever the frame time.
constexpr float kLeanStep = 1.0f / 60.0f;
// A return to upright takes this much longer than a lean.
constexpr float kReturnExtraTime = 0.3f;

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void BoatMovementNetworking::Initialize() {
  m_leanAngles = {2.0f, 3.0f, 8.0f, 12.0f};
  m_leanTimes = {0.8f, 1.0f, 1.2f, 1.3f};
  m_bobSpeeds = {1.0f, 1.5f, 2.0f, 3.0f};
  m_bobAmplitudes = {2.0f, 1.5f, 2.0f, 2.0f};
  m_wakeRates = {0.0f, 0.15f, 0.3f, 0.5f};
  m_transform = owner ? owner->GetComponent<Transform>() : nullptr;
  m_rigidBody = owner ? owner->GetComponent<RigidBody>() : nullptr;
  m_wake = owner ? owner->GetComponent<ParticleSystem>() : nullptr;
  m_wakeEmission.Reset();
  EmitWake();
}

// A state with a NaN or infinite component is dropped whole, before it can spread into the
// rotation or the physics; the last good state stays in force.
void BoatMovementNetworking::ApplyRemoteState(const glm::vec3& forward, const glm::vec3& velocity, int gear) {
  if (!IsFinite(forward) || !IsFinite(velocity)) return;
  // The gear indexes four-element arrays, so a received value outside 0 to 3 must not get through.
  m_gear = std::clamp(gear, 0, 3);
  m_turningOneWay = false;
  m_turningOtherWay = false;
  m_velocity = glm::vec3(velocity.x, 0.0f, velocity.z);
  if (!m_transform) return;

  const float yaw = m_transform->rotation.y / kRadiansToDegrees;
  // The direction the present yaw faces: yaw 0 gives +X and yaw -90 gives +Z, matching the
  // conversion back to newYaw below.
  const glm::vec3 heading(std::cos(yaw), 0.0f, -std::sin(yaw));
  const glm::vec3 across = glm::cross(forward, heading);
  const bool parallel =
      std::abs(across.x) < kParallel && std::abs(across.y) < kParallel && std::abs(across.z) < kParallel;
  // A zero cross product also means straight astern; only a forward along the heading leaves the yaw.
  if (parallel && glm::dot(forward, heading) >= 0.0f) return;
  const float length = glm::length(forward);
  if (length <= 0.0f) return;

  // Rounding can push the ratio just past 1, where acos would return NaN.
  const float angle = std::acos(std::clamp(forward.x / length, -1.0f, 1.0f));
  // The sign tells on which side of the heading the new forward lies. With heading +X, a forward
  // of +Z gives -1 and sets m_turningOneWay; straight astern gives 0 and counts as the other way.
  const float side = forward.x * heading.z - forward.z * heading.x;
  (side >= 0.0f ? m_turningOtherWay : m_turningOneWay) = true;
  // acos only covers 0 to 180 degrees, so the sign of z picks the half circle. Forward +Z gives
  // -90; forward -Z gives 90 - 360 = -270, the same direction as +90.
  const float newYaw = forward.z > 0.0f ? -angle * kRadiansToDegrees : angle * kRadiansToDegrees - 360.0f;
  m_transform->SetRotation(glm::vec3(m_transform->rotation.x, newYaw, m_transform->rotation.z));
}

void BoatMovementNetworking::Update() {
  UpdateLean();
  m_bobPhase += FrameTimer::GetInstance().dt() * m_bobSpeeds[m_bobGear];
  // A new gear reaches the bobbing only here, at the end of a full wave where the sine is near
  // zero, so speed and amplitude don't jump mid-swing.
  if (m_bobPhase > kTwoPi) {
    m_bobGear = m_gear;
    m_bobPhase = 0.0f;
  }
  m_bobOffset = std::sin(m_bobPhase) * m_bobAmplitudes[m_bobGear];
  // Lean and bob replace x and z, while y keeps the yaw that ApplyRemoteState set.
  if (m_transform) m_transform->SetRotation(glm::vec3(m_lean, m_transform->rotation.y, m_bobOffset));
  if (m_rigidBody) m_rigidBody->m_velocity = m_velocity;
  EmitWake();
}

void BoatMovementNetworking::UpdateLean() {
  if (m_turningOneWay || m_turningOtherWay) {
    const bool oneWay = m_turningOneWay;  // wins when both are set
    const float target = oneWay ? m_leanAngles[m_gear] : -m_leanAngles[m_gear];
    // Exact comparison works because AdvanceLean ends by copying the target itself. The lean is
    // then held until a later state clears or changes the turn.
    if (m_lean == target) return;
    const bool modeOn = oneWay ? m_leaningOneWay : m_leaningOtherWay;
    // Also restarts when the gear changes mid-turn: from gear 1 to 2 the target goes from 3 to 8
    // degrees.
    if (!modeOn || m_leanTarget != target) StartLean();
    AdvanceLean();
    return;
  }
  if (m_lean == 0.0f) return;
  if (!m_returning) StartLean();
  AdvanceLean();
}

void BoatMovementNetworking::StartLean() {
  // Starting from the present lean keeps the boat from snapping when a turn reverses or ends
  // halfway.
  m_leanStart = m_lean;
  m_tilting = true;
  m_returning = m_leaningOneWay = m_leaningOtherWay = false;
  m_leanElapsed = 0.0f;
  if (m_turningOneWay || m_turningOtherWay) {
    m_leanDuration = m_leanTimes[m_gear];
    m_leanTarget = m_turningOneWay ? m_leanAngles[m_gear] : -m_leanAngles[m_gear];
    (m_turningOneWay ? m_leaningOneWay : m_leaningOtherWay) = true;
  } else {
    m_leanDuration = m_leanTimes[m_gear] + kReturnExtraTime;
    m_leanTarget = 0.0f;
    m_returning = true;
  }
}

void BoatMovementNetworking::AdvanceLean() {
  // The final step sets the target exactly instead of relying on the eased value. In gear 0 a lean
  // of 0.8 seconds takes about 48 steps of 1/60.
  if (m_leanElapsed >= m_leanDuration) {
    m_lean = m_leanTarget;
    m_leanElapsed = 0.0f;
    m_tilting = m_returning = m_leaningOneWay = m_leaningOtherWay = false;
    return;
  }
  m_lean = Lerp(m_leanStart, m_leanTarget, m_leanElapsed, m_leanDuration, EaseInOutQuad);
  m_leanElapsed += kLeanStep;
}

void BoatMovementNetworking::EmitWake() { m_wakeEmission.Emit(m_wake, m_wakeRates[static_cast<std::size_t>(m_gear)]); }

void BoatMovementNetworking::Edit() {
  ImGui::Text("Gear %d, lean %.2f, bob %.2f", m_gear, m_lean, m_bobOffset);
  ImGui::Text("Velocity %.2f %.2f %.2f", m_velocity.x, m_velocity.y, m_velocity.z);
  // Edits to these arrays act while the boat runs, though a lean under way keeps the duration
  // StartLean gave it. Initialize overwrites them all.
  ImGui::InputFloat4("Lean angles", m_leanAngles.data());
  ImGui::InputFloat4("Lean times", m_leanTimes.data());
  ImGui::InputFloat4("Bob speeds", m_bobSpeeds.data());
  ImGui::InputFloat4("Bob amplitudes", m_bobAmplitudes.data());
  ImGui::InputFloat4("Wake rates", m_wakeRates.data());
}
