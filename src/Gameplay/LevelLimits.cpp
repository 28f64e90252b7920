/*
 * Judges steered ships that touch the arena's edge and, after a win, glides the edge to its final
 * place. The start of a contact either sends the ship back without control or declares it the
 * winner, further contact events push it inward, and the end of the contact restores control.
 * ShipOf filters the events for these handlers; once DeclareWinner has marked the match as over it
 * lets none through, and Update takes over with the glide.
 */
#include "Gameplay/LevelLimits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <imgui.h>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Core/Log.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/MatchRecords.h"
#include "Graphics/FogSystem.h"
#include "Math/Interpolation.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
// The body keeps a target position of its own, which would otherwise still hold the old place.
void SetPositionAndTarget(GameObject& object, Transform& transform, const glm::vec3& position) {
  transform.position = position;
  if (RigidBody* body = object.GetComponent<RigidBody>()) body->m_targetPosition = position;
}
}  // namespace

void LevelLimits::Initialize() {
  m_moveElapsed = 0.0f;
  const Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr;
  if (!transform) return;
  m_startPosition = transform->position;
  m_startScale = transform->scale;
}

void LevelLimits::Edit() {
  ImGui::InputFloat3("Position when player wins", &m_pushBack.x, "%.3f");
  ImGui::InputFloat3("Size when player wins", &m_growScale.x, "%.3f");
  ImGui::InputFloat3("Direction boats will be sent back", &m_sendBackDirection.x, "%.3f");
  ImGui::InputFloat("Time pushed back", &m_pushBackTime, 0.0f, 0.0f, "%.3f");
  ImGui::InputFloat("Boat speed during loss of control", &m_boatReturnSpeed, 0.0f, 0.0f, "%.3f");
}

// A non-null result has a BoatMovement, which the callers dereference without a check. An event
// that names this edge as B rather than A is dropped.
GameObject* LevelLimits::ShipOf(const GameObject* a, GameObject* b) const {
  if (a != owner || !b || GameManager::GetInstance().m_matchOver) return nullptr;
  // Only ships steered on this machine are judged here; mirrored ships are judged on their own machine.
  return b->GetComponent<BoatMovement>() ? b : nullptr;
}

void LevelLimits::OnCollisionStarted(const CollisionStartedEvent& event) {
  GameObject* ship = ShipOf(event.A, event.B);
  if (!ship) return;
  const PlayerInfo* record = GameManager::GetInstance().FindPlayer(ship->name);
  if (!record) {
    Log::CoreWarn("Ship \"" + ship->name + "\" at the arena limit has no player record; it is not judged");
    return;
  }
  if (record->m_chaliceCount < Chalice::WinningCount())
    SendBack(*ship);
  else
    DeclareWinner(*ship);
}

void LevelLimits::SendBack(GameObject& ship) {
  const glm::vec3 f = m_sendBackDirection;
  // Squared length of the direction in the water plane. The projection below divides by it, so the
  // direction need not have length 1.
  const float u = f.x * f.x + f.z * f.z;
  Transform* shipTransform = ship.GetComponent<Transform>();
  const Transform* limitTransform = owner->GetComponent<Transform>();
  // The negated test counts NaN as flat too.
  const bool flat = !(u > 0.0f);
  if (flat && !m_reportedFlatDirection) {
    Log::CoreWarn("Arena limit \"" + owner->name + "\" has no send-back direction in the water plane; ships "
                  "touching it are held but not turned or placed");
    m_reportedFlatDirection = true;
  }
  if (!flat && shipTransform && limitTransform) {
    const glm::vec3 l = limitTransform->position;
    const glm::vec3 s = shipTransform->position;
    // How much of the direction to take away so that the ship lands on the line through the edge's
    // position at right angles to it. With f = (2, 0, 0), edge x = 100 and ship x = 97, u is 4, k
    // is 2 * -3 / 4 = -1.5 and x becomes 97 + 3 = 100; z stays.
    const float k = (f.x * (s.x - l.x) + f.z * (s.z - l.z)) / u;
    SetPositionAndTarget(ship, *shipTransform, {s.x - f.x * k, s.y, s.z - f.z * k});
  }
  BoatMovement& movement = *ship.GetComponent<BoatMovement>();
  movement.m_knockedBack = false;
  movement.m_hasControl = false;
  // The direction is not normalised here, so its length multiplies the return speed.
  if (RigidBody* body = ship.GetComponent<RigidBody>()) body->m_velocity = m_boatReturnSpeed * f;
  if (!flat && shipTransform) {
    // Rounding can push the quotient just past 1, where acos gives NaN.
    const float cosine = std::clamp(f.x / std::sqrt(u), -1.0f, 1.0f);
    // acos covers 0 to 180 degrees; a positive z takes the other half of the circle. Direction (0,
    // 0, -1) gives 90, (0, 0, 1) gives 360 - 90 = 270.
    const float angle = f.z > 0.0f ? glm::two_pi<float>() - std::acos(cosine) : std::acos(cosine);
    glm::vec3 rotation = shipTransform->rotation;
    rotation.y = glm::degrees(angle);
    shipTransform->SetRotation(rotation);
  }
  // The camera swings behind the ship at once and camera input no longer stops it.
  movement.m_recentring = true;
  movement.SetAtLevelLimit(false);
}

void LevelLimits::DeclareWinner(GameObject& ship) {
  GameManager& match = GameManager::GetInstance();
  if (!match.m_localGame) MatchRecords::QueueMatchWon();
  match.m_matchOver = true;
  match.m_matchRunning = false;
  match.m_winnerName = ship.name;
}

// The push is the whole direction vector per event, so its length sets the step: (2, 0, 0) moves
// the ship 2 units each time.
void LevelLimits::OnCollisionPersisted(const CollisionPersistedEvent& event) {
  GameObject* ship = ShipOf(event.A, event.B);
  if (!ship) return;
  ship->GetComponent<BoatMovement>()->OnLevelLimitHit();
  if (Transform* transform = ship->GetComponent<Transform>())
    SetPositionAndTarget(*ship, *transform, transform->position + m_sendBackDirection);
}

void LevelLimits::OnCollisionEnded(const CollisionEndedEvent& event) {
  GameObject* ship = ShipOf(event.A, event.B);
  if (!ship) return;
  BoatMovement& movement = *ship->GetComponent<BoatMovement>();
  movement.m_hasControl = true;
  movement.SetAtLevelLimit(true);
  movement.OnLevelLimitHit();
}

void LevelLimits::Update() {
  if (!GameManager::GetInstance().m_matchOver || m_moveElapsed > m_pushBackTime || !owner) return;
  Transform* transform = owner->GetComponent<Transform>();
  if (!transform) return;
  // m_pushBack and m_growScale are the final position and scale themselves, not offsets from the
  // start.
  SetPositionAndTarget(*owner, *transform, LerpVec3(m_startPosition, m_pushBack, m_moveElapsed, m_pushBackTime));
  // Through AddScale, so the updatable volumes follow the new size.
  transform->AddScale(LerpVec3(m_startScale, m_growScale, m_moveElapsed, m_pushBackTime) - transform->scale);
  m_moveElapsed += FrameTimer::GetInstance().dt();
  RenewFog();
}

void LevelLimits::RenewFog() {
  FogSystem* fog = owner->GetComponent<FogSystem>();
  if (!fog) return;
  fog->planes.clear();
  fog->rebuild = true;
  fog->SpawnPlanes();
  for (FogPlane& plane : fog->planes) plane.life = plane.maxLife;
}

// On a non-const object the subscript adds a missing key as null, so reading can extend value and
// hand null to the helpers.
void LevelLimits::FromJson(nlohmann::json& value) {
  ReadVec3(value["pushBack"], m_pushBack);
  ReadVec3(value["growScale"], m_growScale);
  ReadVec3(value["forward"], m_sendBackDirection);
  ReadFloat(value["pushBackTime"], m_pushBackTime);
  ReadFloat(value["boatReturnSpeed"], m_boatReturnSpeed);
}

void LevelLimits::ToJson(nlohmann::json& value) {
  WriteVec3(value["pushBack"], m_pushBack);
  WriteVec3(value["growScale"], m_growScale);
  WriteVec3(value["forward"], m_sendBackDirection);
  value["pushBackTime"] = m_pushBackTime;
  value["boatReturnSpeed"] = m_boatReturnSpeed;
}
