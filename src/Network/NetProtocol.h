#pragma once

#include <glm/vec3.hpp>

#include "Network/NetMessage.h"

class BaseNetwork;

// The builders of the records gameplay and the menus send. Every builder fills a whole record: payload
// zeroed, kind, sender = the peer's own index (-1 for the handshake kinds), the number its kind's table
// gives (0 for kinds without a table), sendTwice as the kind requires, then the fields. Without a peer a
// builder returns the empty record. Made on first use, kept until exit.
class NetProtocol {
 public:
  // The protocol record, made on first use.
  static NetProtocol& GetInstance();

  // The header of a record of that kind from peer, stamped from the kind's table, payload all zero.
  static NetMessage BuildMessage(NetMessageType type, BaseNetwork* peer);
  // FIRE with the given fields (guardianIndex: the digit ending a shooting turret's name).
  static NetMessage BuildFireMessage(float damage, const glm::vec3& velocity, const glm::vec3& origin, FireKind kind,
                                     BaseNetwork* peer, int guardianIndex = 0);
  // MORTAR_AIM; warningTime -1 means the aim was cancelled.
  static NetMessage BuildMortarAimMessage(bool aiming, const glm::vec3& aimPoint, float warningTime,
                                          BaseNetwork* peer);
  // LOBBY; confirmed (four flags) is copied only when hasConfirmed is set, else those bytes stay zero.
  static NetMessage BuildLobbyMessage(bool goToShipChoice, bool hostLeft, int shipChoice, int playerCount,
                                      const bool* confirmed, bool hasConfirmed, BaseNetwork* peer);
  // FIREWORK.
  static NetMessage BuildFireworkMessage(bool flameOn, bool fire, const glm::vec3& velocity, BaseNetwork* peer);

  // The aim point of the last aiming MORTAR_AIM received, which the record ending the aim uses.
  glm::vec3 m_lastAimPoint{1.0f, 1.0f, 1.0f};
};
