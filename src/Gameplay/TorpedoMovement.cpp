/*
 * Steers and drives a torpedo frame by frame. Update reads the yaw from the Transform, turns it by
 * SteeringInput when the launching ship is steered on this machine, then writes the rotation to
 * the Transform and the heading to the body's velocity. m_rotation is the shared state: computed
 * here for a local ship, otherwise applied as it stands.
 */
#include "Gameplay/TorpedoMovement.h"

#include <cmath>

#include <imgui.h>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/GameManager.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kDeadZone = 0.2f;

bool Down(KeyState state) { return state == KeyState::Pressed || state == KeyState::Held; }

// Whether the ship of that name is steered on this machine (it carries the steering, not the mirror).
bool SteeredHere(const PlayerInfo* record) {
  return record && record->m_boat && record->m_boat->HasComponentNamed("BoatMovement");
}
}  // namespace

// Keys override the stick, and D wins when A is down too; an unknown ship gives 0.
float TorpedoMovement::SteeringInput() const {
  const PlayerInfo* record = GameManager::GetInstance().FindPlayer(m_shipName);
  if (!record) return 0.0f;
  const InputManager& input = Level::Input();
  float steer = 0.0f;
  const int pad = record->m_index;
  if (pad >= 0 && pad < kPadCount && input.IsPadPresent(pad)) {
    const float stick = input.GetPadAxis(pad, PadAxis::LeftX);
    if (std::fabs(stick) > kDeadZone) steer = stick;
  }
  if (record->m_index == 0) {
    if (Down(input.GetKey(Key::A))) steer = -1.0f;
    if (Down(input.GetKey(Key::D))) steer = 1.0f;
  }
  return steer;
}

void TorpedoMovement::Update() {
  Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr;
  if (!transform) return;
  const float yaw = transform->rotation.y;
  // Uses the yaw from before this frame's turn: yaw 0 heads along +x, yaw 90 along -z.
  m_heading = glm::vec3(std::cos(yaw * kDegreesToRadians), 0.0f, -std::sin(yaw * kDegreesToRadians));
  const PlayerInfo* record = GameManager::GetInstance().FindPlayer(m_shipName);
  if (SteeredHere(record)) {
    // Steering right lowers the yaw: input 1 at 60 degrees per second over 0.5 s takes yaw 0 to
    // -30.
    const float turn = SteeringInput() * m_turnRate * FrameTimer::GetInstance().dt();
    m_rotation = glm::vec3(0.0f, yaw - turn, 0.0f);
  }
  transform->SetRotation(m_rotation);
  if (RigidBody* body = owner->GetComponent<RigidBody>())
    body->m_velocity = glm::vec3(m_heading.x * m_speed, 0.0f, m_heading.z * m_speed);
}

void TorpedoMovement::Edit() {
  ImGui::InputFloat("Speed", &m_speed, 0.0f, 0.0f, "%.3f");
  ImGui::InputFloat("Turn rate", &m_turnRate, 0.0f, 0.0f, "%.3f");
}
