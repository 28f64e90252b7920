/*
 * Moves a chalice in place each frame and hands it to a ship on contact. OnCollisionStarted
 * filters the contacts, TryPickUp applies the match rules, and Park takes the chalice out of play
 * without destroying it. The count is held both in the ship's BoatStats and in its player record,
 * and a pickup must leave the two equal.
 */
#include "Gameplay/Chalice.h"

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <imgui.h>

#include "Audio/AudioSettings.h"
#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Core/Log.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/MatchRecords.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
constexpr float kBobStep = 0.1f;
constexpr float kSpinStep = 0.5f;
constexpr float kTilt = 35.0f;
}  // namespace

// The product is taken in floating point so that an odd total rounds up: 5 gives 2.5, then 3, then
// 4. An even total such as 4 gives 2 + 1 = 3.
int Chalice::WinningCount(int totalChalices) {
  return static_cast<int>(std::ceil(static_cast<float>(totalChalices) * 0.5f)) + 1;
}

int Chalice::WinningCount() { return WinningCount(GameManager::GetInstance().m_totalChalices); }

void Chalice::Initialize() {
  if (!owner) return;
  if (Transform* transform = owner->GetComponent<Transform>()) transform->SetRotation({kTilt, 0.0f, 0.0f});
  if (SoundEmitter* emitter = owner->GetComponent<SoundEmitter>())
    if (!emitter->GetSound(kPickupSound)) emitter->AddSound(kPickupSound, kPickupSound);
}

void Chalice::Edit() { ImGui::InputInt("Id", &m_id, 1, 100); }

void Chalice::Update() {
  Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr;
  if (!transform) return;
  // The phase is an angle in radians: wrapping it at a full turn keeps the bob continuous.
  m_phase += FrameTimer::GetInstance().dt();
  // One subtraction is enough as long as a frame is shorter than a full turn, about 6.28 s.
  if (m_phase >= glm::two_pi<float>()) m_phase -= glm::two_pi<float>();
  // The cosine is a step added to the height, not the height itself, so the path sums to a sine.
  // At 60 frames a second the swing is about 0.1 * 60 = 6 units either side of the start.
  transform->position.y += kBobStep * std::cos(m_phase);
  // The body's target follows the transform so that the two do not part.
  if (RigidBody* body = owner->GetComponent<RigidBody>()) body->m_targetPosition = transform->position;
  transform->SetRotation(transform->rotation + glm::vec3(0.0f, kSpinStep, 0.0f));
}

// Sea contacts, blasts and sunken ships are turned away before anything is played. The sound comes
// before the pickup rule, so a touch that TryPickUp refuses is still heard.
void Chalice::OnCollisionStarted(const CollisionStartedEvent& event) {
  if (!event.B || event.B->name.find("Explosion") != std::string::npos) return;
  if (event.A != owner) return;
  const BoatStats* stats = event.B->GetComponent<BoatStats>();
  if (!stats || !stats->m_alive) return;
  if (SoundEmitter* emitter = owner->GetComponent<SoundEmitter>()) {
    emitter->Play(kPickupSound);
    emitter->SetVolume(kPickupSound, AudioSettings::GetInstance().GetEffectsVolume());
  }
  TryPickUp(*event.B);
}

void Chalice::TryPickUp(GameObject& ship) {
  GameManager& match = GameManager::GetInstance();
  PlayerInfo* record = match.FindPlayer(ship.name);
  BoatStats* stats = ship.GetComponent<BoatStats>();
  if (!record || !stats) {
    Log::CoreWarn("Ship \"" + ship.name + "\" has no player record; it cannot take chalice " + std::to_string(m_id));
    return;
  }
  // The limit is read from the player record, while the new count is built from BoatStats. With 5
  // chalices in the match, a ship holding 3 may take a fourth and is then refused.
  if (record->m_chaliceCount >= WinningCount()) return;
  if (match.m_localGame) {
    stats->SetChaliceCount(stats->m_chalices + 1);
    Park();
    // Copied after SetChaliceCount, so the record gets the value the ship ended up with.
    record->m_chaliceCount = stats->m_chalices;
    return;
  }
  // Another machine's ship is left to that machine, which reports the pickup.
  if (ship.name != MatchRecords::LocalPlayerName()) return;
  // These are the local game's steps plus two queued reports: the ship's new count, and the id
  // that tells the other machines which chalice has gone.
  stats->SetChaliceCount(stats->m_chalices + 1);
  MatchRecords::QueueChaliceCount(stats->m_chalices);
  Park();
  record->m_chaliceCount = stats->m_chalices;
  MatchRecords::QueueChaliceTaken(m_id);
}

// Needs an owner. Transform and body target move together, and the depth lies 1000 below
// BoatStats::kParkedHeight, so the bob that goes on while parked does not lift the chalice back
// over that mark.
void Chalice::Park() {
  const glm::vec3 parked(0.0f, kParkedY, 0.0f);
  if (Transform* transform = owner->GetComponent<Transform>()) transform->position = parked;
  if (RigidBody* body = owner->GetComponent<RigidBody>()) body->m_targetPosition = parked;
}

void Chalice::FromJson(nlohmann::json& value) { ReadInt(value["id"], m_id); }

void Chalice::ToJson(nlohmann::json& value) { value["id"] = m_id; }
