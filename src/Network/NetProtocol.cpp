#include "Network/NetProtocol.h"

#include "Network/BaseNetwork.h"
#include "Network/NetKindInfo.h"
#include "Network/NetPayloads.h"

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
  message.sequence = peer->TakeSequence(kind->stamp);
  message.sendTwice = kind->sendTwice;
  return message;
}

NetMessage NetProtocol::BuildFireMessage(float damage, const glm::vec3& velocity, const glm::vec3& origin,
                                         FireKind kind, BaseNetwork* peer, int guardianIndex) {
  NetMessage message = BuildMessage(NetMessageType::FIRE, peer);
  if (message.IsEmpty()) return message;
  FirePayload fire;
  fire.guardianIndex = guardianIndex;
  fire.damage = damage;
  fire.origin = origin;
  fire.velocity = velocity;
  fire.kind = static_cast<std::int32_t>(kind);
  WritePayload(message, fire);
  return message;
}

NetMessage NetProtocol::BuildMortarAimMessage(bool aiming, const glm::vec3& aimPoint, float warningTime,
                                              BaseNetwork* peer) {
  NetMessage message = BuildMessage(NetMessageType::MORTAR_AIM, peer);
  if (message.IsEmpty()) return message;
  MortarAimPayload aim;
  aim.aiming = aiming;
  aim.aimPoint = aimPoint;
  aim.warningTime = warningTime;
  WritePayload(message, aim);
  return message;
}

NetMessage NetProtocol::BuildLobbyMessage(bool goToShipChoice, bool hostLeft, int shipChoice, int playerCount,
                                          const bool* confirmed, bool hasConfirmed, BaseNetwork* peer) {
  NetMessage message = BuildMessage(NetMessageType::LOBBY, peer);
  if (message.IsEmpty()) return message;
  LobbyPayload lobby;
  lobby.goToShipChoice = goToShipChoice;
  lobby.hostLeft = hostLeft;
  lobby.shipChoice = shipChoice;
  lobby.playerCount = playerCount;
  lobby.hasConfirmed = hasConfirmed;
  if (hasConfirmed && confirmed)
    for (int player = 0; player < kNetMaxPlayers; ++player) lobby.confirmed[player] = confirmed[player];
  WritePayload(message, lobby);
  return message;
}

NetMessage NetProtocol::BuildFireworkMessage(bool flameOn, bool fire, const glm::vec3& velocity, BaseNetwork* peer) {
  NetMessage message = BuildMessage(NetMessageType::FIREWORK, peer);
  if (message.IsEmpty()) return message;
  FireworkPayload firework;
  firework.flameOn = flameOn;
  firework.fire = fire;
  firework.velocity = velocity;
  WritePayload(message, firework);
  return message;
}
