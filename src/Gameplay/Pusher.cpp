/*
 * Acts as a zone of wind: a ship that stays in contact with it is pushed along m_director, and a
 * looping wind sound plays until the match is over. Initialize starts the sound and sets
 * m_windPlaying, which tells Update whether there is still a sound to manage. The push hangs on
 * contact events and not on the sound.
 */
#include "Gameplay/Pusher.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <imgui.h>

#include "Audio/AudioSettings.h"
#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/SoundEmitter.h"
#include "Core/EditorLevel.h"
#include "Core/GameStateManager.h"
#include "Gameplay/BroadsideShip.h"
#include "Gameplay/FastShip.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/ShipTypeComp.h"
#include "Physics/RigidBody/RigidBody.h"

glm::vec3 Pusher::UnitOrZero(const glm::vec3& v) {
  const float length = glm::length(v);
  // Dividing a zero vector by its length would give NaN, and the negated test also catches a NaN
  // length. (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
  if (!(length > 0.0f) || !std::isfinite(length)) return glm::vec3(0.0f);
  return v / length;
}

void Pusher::Initialize() {
  m_windPlaying = false;
  if (!owner || GameStateManager::GetInstance().CurrentIs<EditorLevel>()) return;
  SoundEmitter* emitter = owner->GetComponent<SoundEmitter>();
  if (!emitter) return;
  emitter->Play(kWindSound);
  emitter->SetVolume(kWindSound, AudioSettings::GetInstance().GetEffectsVolume());
  emitter->SetLooping(kWindSound, true);
  emitter->SetPositional(kWindSound, false);
  m_windPlaying = true;
}

void Pusher::Update() {
  if (!m_windPlaying || !owner) return;
  SoundEmitter* emitter = owner->GetComponent<SoundEmitter>();
  if (!emitter) return;
  if (GameManager::GetInstance().m_matchOver) {
    emitter->SetPaused(kWindSound, true);
    // With the flag cleared, Update leaves the sound alone until Initialize runs again.
    m_windPlaying = false;
    return;
  }
  emitter->SetVolume(kWindSound, AudioSettings::GetInstance().GetEffectsVolume());
}

void Pusher::OnCollisionPersisted(const CollisionPersistedEvent& event) {
  if (!owner || event.A != owner || !event.B) return;
  const GameManager& match = GameManager::GetInstance();
  if (match.m_introPlaying || match.m_cinematic || match.m_matchOver) return;
  GameObject* ship = event.B;
  if (!ship->GetComponent<ShipTypeComp>() && !ship->GetComponent<BroadsideShip>()) return;
  RigidBody* body = ship->GetComponent<RigidBody>();
  if (!body || !(body->m_invMass > 0.0f)) return;
  if (const FastShip* trireme = ship->GetComponent<FastShip>(); trireme && trireme->m_dashing) return;
  // Multiplying by the mass makes m_pushSpeed an acceleration, equal for light and heavy ships: at
  // speed 10 a mass of 4 gets a force of 40. Adding it in the first sub-step alone keeps the push
  // from growing with the number of sub-steps.
  if (body->m_firstSubStep) body->m_force += m_director * m_pushSpeed * (1.0f / body->m_invMass);
}

void Pusher::Edit() {
  glm::vec3 director = m_director;
  if (ImGui::InputFloat3("Director", &director.x, "%.3f")) m_director = UnitOrZero(director);
  ImGui::InputFloat("Speed", &m_pushSpeed, 0.0f, 0.0f, "%.3f");
}

void Pusher::FromJson(nlohmann::json& value) {
  ReadVec3(value["Director"], m_director);
  // At unit length the direction leaves the strength to Speed alone.
  m_director = UnitOrZero(m_director);
  ReadFloat(value["Speed"], m_pushSpeed);
}

void Pusher::ToJson(nlohmann::json& value) {
  WriteVec3(value["Director"], m_director);
  value["Speed"] = m_pushSpeed;
}
