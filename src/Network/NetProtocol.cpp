/*
 * Turns game state into outgoing records and applies one incoming kind, BOAT_STATE, to the
 * sender's mirrored ship. The payload builders fill a struct and pass it to the BuildMessage
 * template, which gets the header from the plain BuildMessage and writes the payload only if that
 * record is not empty. The boat and torpedo builders read the peer's own ship through the
 * GameManager; the others take their values as arguments. An empty record means there is nothing
 * to send.
 */
#include "Network/NetProtocol.h"

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/Frigate.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/TorpedoMovement.h"
#include "Network/BaseNetwork.h"
#include "Network/BoatMovementNetworking.h"
#include "Network/NetKindInfo.h"
#include "Network/NetPayloads.h"
#include "Physics/RigidBody/RigidBody.h"

NetProtocol& NetProtocol::GetInstance() {
  static NetProtocol protocol;
  return protocol;
}

NetMessage NetProtocol::BuildMessage(NetMessageType type, BaseNetwork* peer) {
  const NetKindInfo* kind = FindNetKind(static_cast<std::int32_t>(type));
  if (!peer || !kind) return NetMessage::Empty();
  NetMessage message;
  message.type = static_cast<std::int32_t>(type);
  message.sender = kind->anonymous ? -1 : peer->m_ownIndex;
  // Asked for only after the checks above, so a call that returns the empty record takes no number
  // from the peer.
  message.sequence = peer->TakeSequence(kind->stamp);
  message.sendTwice = kind->sendTwice;
  return message;
}

NetMessage NetProtocol::BuildBoatStateMessage(BaseNetwork* peer) {
  // Needed here although BuildMessage tests the peer too, because the next line already
  // dereferences it.
  if (!peer) return NetMessage::Empty();
  const PlayerInfo* player = GameManager::GetInstance().FindPlayer(peer->PlayerName(peer->m_ownIndex));
  GameObject* ship = player ? player->m_boat : nullptr;
  auto* transform = ship ? ship->GetComponent<Transform>() : nullptr;
  auto* body = ship ? ship->GetComponent<RigidBody>() : nullptr;
  auto* movement = ship ? ship->GetComponent<BoatMovement>() : nullptr;
  // Each lookup above yields null when the one it depends on failed, so this one test covers a
  // missing player, ship or component.
  if (!transform || !body || !movement) return NetMessage::Empty();
  BoatStatePayload state;
  state.position = transform->position;
  state.velocity = body->m_lastVelocity;
  state.forward = movement->m_forward;
  state.gear = movement->m_gear;
  return BuildMessage(NetMessageType::BOAT_STATE, peer, state);
}

// A null peer needs no test here, as BuildMessage answers it with the empty record. For
// GUARDIAN_SHOT the receiver's validator refuses a guardianIndex outside 0..9.
NetMessage NetProtocol::BuildFireMessage(float damage, const glm::vec3& velocity, const glm::vec3& origin,
                                         FireKind kind, BaseNetwork* peer, int guardianIndex) {
  FirePayload fire;
  fire.guardianIndex = guardianIndex;
  fire.damage = damage;
  fire.origin = origin;
  fire.velocity = velocity;
  fire.kind = static_cast<std::int32_t>(kind);
  return BuildMessage(NetMessageType::FIRE, peer, fire);
}

// warningTime must be -1 or at least 0; a value such as -0.5 makes the receiver drop the record.
NetMessage NetProtocol::BuildMortarAimMessage(bool aiming, const glm::vec3& aimPoint, float warningTime,
                                              BaseNetwork* peer) {
  MortarAimPayload aim;
  aim.aiming = aiming;
  aim.aimPoint = aimPoint;
  aim.warningTime = warningTime;
  return BuildMessage(NetMessageType::MORTAR_AIM, peer, aim);
}

NetMessage NetProtocol::BuildLobbyMessage(bool goToShipChoice, bool hostLeft, int shipChoice, int playerCount,
                                          const bool* confirmed, bool hasConfirmed, BaseNetwork* peer) {
  LobbyPayload lobby;
  lobby.goToShipChoice = goToShipChoice;
  lobby.hostLeft = hostLeft;
  lobby.shipChoice = shipChoice;
  lobby.playerCount = playerCount;
  lobby.hasConfirmed = hasConfirmed;
  // confirmed must point to kNetMaxPlayers flags; when it is null the flags keep their defaults,
  // while hasConfirmed is still sent as given.
  if (hasConfirmed && confirmed)
    for (int player = 0; player < kNetMaxPlayers; ++player) lobby.confirmed[player] = confirmed[player];
  return BuildMessage(NetMessageType::LOBBY, peer, lobby);
}

NetMessage NetProtocol::BuildTorpedoMessage(BaseNetwork* peer) {
  if (!peer) return NetMessage::Empty();
  const PlayerInfo* player = GameManager::GetInstance().FindPlayer(peer->PlayerName(peer->m_ownIndex));
  const Frigate* frigate = player && player->m_boat ? player->m_boat->GetComponent<Frigate>() : nullptr;
  GameObject* torpedo = frigate ? frigate->m_torpedo : nullptr;
  auto* transform = torpedo ? torpedo->GetComponent<Transform>() : nullptr;
  auto* steering = torpedo ? torpedo->GetComponent<TorpedoMovement>() : nullptr;
  if (!transform || !steering) return NetMessage::Empty();
  TorpedoStatePayload state;
  state.position = transform->position;
  state.direction = steering->m_heading;
  state.rotation = steering->m_rotation;
  return BuildMessage(NetMessageType::TORPEDO_STATE, peer, state);
}

// velocity is written even when fire is false, and receivers test it regardless, so it must be
// finite and within kMaxMagnitude.
NetMessage NetProtocol::BuildFireworkMessage(bool flameOn, bool fire, const glm::vec3& velocity, BaseNetwork* peer) {
  FireworkPayload firework;
  firework.flameOn = flameOn;
  firework.fire = fire;
  firework.velocity = velocity;
  return BuildMessage(NetMessageType::FIREWORK, peer, firework);
}

bool NetProtocol::ApplyBoatState(const NetMessage& message, BaseNetwork& peer) {
  if (message.Kind() != NetMessageType::BOAT_STATE) return false;
  const PlayerInfo* player = GameManager::GetInstance().FindPlayer(peer.PlayerName(message.sender));
  GameObject* ship = player ? player->m_boat : nullptr;
  auto* transform = ship ? ship->GetComponent<Transform>() : nullptr;
  auto* mirror = ship ? ship->GetComponent<BoatMovementNetworking>() : nullptr;
  if (!transform || !mirror) return false;
  // Runs after the ship lookup, so a state without a ship never touches the sequence table.
  // HandleMessage leaves this test to this method, since its own sequence rule lets BOAT_STATE
  // through.
  if (!BaseNetwork::AcceptSequence(peer.m_stateSequence, message.sender, message.sequence)) return false;
  const auto state = ReadPayload<BoatStatePayload>(message);
  transform->SetPosition(state.position);
  mirror->m_receivedForward = state.forward;
  mirror->ApplyRemoteState(state.forward, state.velocity, state.gear);
  return true;
}
