/*
 * Holds a turret's target and runs the state machine that acts on it. The collision events set and
 * clear m_target and the states read it in later updates, so the two sides meet only in that
 * pointer. Initialize must come first, since the states find their machine through kMachineName.
 */
#include "Gameplay/Guardian.h"

#include <imgui.h>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Core/FrameTimer.h"
#include "Core/Log.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/GuardianStates.h"
#include "Network/BoatMovementNetworking.h"
#include "Network/NetworkManager.h"

void Guardian::Initialize() {
  AddStateMachine(kMachineName);
  StateMachine* machine = FindStateMachine(kMachineName);
  machine->AddState<IdleState>();
  machine->AddState<AimState>();
  machine->AddState<WarningState>();
  machine->AddState<ShootState>();
}

void Guardian::Update() {
  const GameManager& match = GameManager::GetInstance();
  if (match.m_introPlaying || match.m_cinematic || match.m_matchOver) return;
  UpdateStateMachines(FrameTimer::GetInstance().dt());
}

bool Guardian::IsShooter() {
  if (GameManager::GetInstance().m_localGame) return true;
  const BaseNetwork* peer = NetworkManager::CurrentPeer();
  if (!peer) return false;
  // The shooter is the machine whose own player name equals the first entry of m_playerNames;
  // without a peer nobody is the shooter.
  return peer->PlayerName(peer->m_ownIndex) == peer->m_playerNames[0];
}

void Guardian::OnCollisionStarted(const CollisionStartedEvent& event) {
  // A held target blocks later ships, so a second ship entering the zone changes nothing.
  if (!owner || event.A != owner || !event.B || m_target) return;
  GameObject* ship = event.B;
  if (!ship->GetComponent<BoatStats>()) return;
  // The shooting machine in a network match aims at the other players' mirrored ships as well.
  const bool steeredHere = ship->GetComponent<BoatMovement>() != nullptr;
  const bool mirrored = !GameManager::GetInstance().m_localGame && IsShooter() &&
                        ship->GetComponent<BoatMovementNetworking>() != nullptr;
  if (steeredHere || mirrored) m_target = ship;
}

void Guardian::OnCollisionEnded(const CollisionEndedEvent& event) {
  // Another ship leaving the zone must not clear the target, hence the comparison with event.B.
  if (owner && event.A == owner && event.B && event.B == m_target) m_target = nullptr;
}

// One flag serves all faults, so after the first report a different fault of the same turret stays
// silent too.
bool Guardian::ReportOnce(const std::string& fault) {
  if (!m_faultReported) Log::CoreWarn("Turret \"" + (owner ? owner->name : std::string()) + "\": " + fault);
  m_faultReported = true;
  return false;
}

void Guardian::Edit() { ImGui::TextWrapped("%s", "A turret needs two volumes (the zone, then the one whose height sets where balls start), a SoundEmitter, a CollisionListener and a name ending in a digit."); }
