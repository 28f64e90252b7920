/*
 * Colours the arrow by its ship's chalice count, queues the threshold record in a network match
 * and moves the arrow down and up. The ship is looked up once, by the name in the FollowAnObject
 * component, and on each update it is searched for in the scene before it is used. A missing
 * player record, model or render entry ends the update early, so the later steps are skipped too.
 */
#include "Gameplay/ArrowInterpolator.h"

#include <string>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Core/Log.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/FollowAnObject.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/MatchRecords.h"
#include "Graphics/Renderer.h"
#include "Math/Interpolation.h"
#include "Model/Model.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
const glm::vec4 kBelowColour(1.0f, 0.0f, 0.0f, 1.0f);
const glm::vec4 kWinningColour(0.0f, 1.0f, 0.0f, 1.0f);

}  // namespace

void ArrowInterpolator::FindTarget() {
  // Set before the search, so a failed search is not repeated and its warning is logged once.
  m_started = true;
  const FollowAnObject* follow = owner->GetComponent<FollowAnObject>();
  if (!follow) {
    Log::CoreWarn("Arrow \"" + owner->name + "\" has no FollowAnObject; it does not know its ship");
    return;
  }
  // Assigning inside the test leaves m_target null when no Space has the name.
  for (const Space* space : Scene::GetInstance().spaces)
    if ((m_target = space->FindObjectByName(follow->m_targetName))) break;
  const Transform* targetTransform = m_target ? m_target->GetComponent<Transform>() : nullptr;
  if (!targetTransform) {
    Log::CoreWarn("Arrow \"" + owner->name + "\" found no ship \"" + follow->m_targetName + "\" to hang over");
    m_target = nullptr;
    return;
  }
  m_baseHeight = targetTransform->position.y + follow->m_offset.y;
}

// Compares addresses before reading alive, so a pointer to a destroyed ship is not followed.
bool ArrowInterpolator::TargetStillInScene() const {
  // A remote ship may leave the match while its arrow lives on.
  for (const Space* space : Scene::GetInstance().spaces)
    for (const GameObject* object : space->objects)
      if (object == m_target && object->alive) return true;
  return false;
}

void ArrowInterpolator::Update() {
  if (!owner) return;
  if (!m_started) FindTarget();
  if (!m_target) return;
  if (!TargetStillInScene()) {
    m_target = nullptr;
    return;
  }
  const PlayerInfo* record = GameManager::GetInstance().FindPlayer(m_target->name);
  if (!record) return;
  const bool below = record->m_chaliceCount < Chalice::WinningCount();

  const Model* model = owner->GetComponent<Model>();
  RenderEntry* entry = model ? Renderer::GetInstance().FindEntry(model) : nullptr;
  if (!entry) return;
  entry->settings.colour = below ? kBelowColour : kWinningColour;

  if (!GameManager::GetInstance().m_localGame) {
    // In a network match the arrows of other ships stop here, coloured but without the dip.
    if (m_target->name != MatchRecords::LocalPlayerName()) return;
    MatchRecords::QueueChaliceThreshold(below, GameManager::PlayerIndexOf(m_target->name));
  }

  Transform* transform = owner->GetComponent<Transform>();
  if (!transform) return;
  const float dt = FrameTimer::GetInstance().dt();
  m_elapsed += m_direction * dt;
  // The time is not clamped: with a duration of 2, 1.99 plus a step of 0.02 gives 2.01, which sets
  // the lowest height and reverses the direction; an equal next step comes back to 1.99.
  if (m_elapsed > m_duration) {
    transform->position.y = m_baseHeight - m_drop;
    m_direction = -1.0f;
  } else if (m_elapsed >= 0.0f) {
    transform->position.y = m_baseHeight - Lerp(0.0f, m_drop, m_elapsed, m_duration, EaseInOutQuad);
    transform->SetRotation(transform->rotation + glm::vec3(0.0f, dt * m_spinSpeed, 0.0f));
  } else {
    transform->position.y = m_baseHeight;
    m_direction = 1.0f;
  }
  if (RigidBody* body = owner->GetComponent<RigidBody>()) body->m_targetPosition = transform->position;
}
