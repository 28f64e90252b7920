#pragma once

#include <glm/vec3.hpp>

#include "Graphics/RenderSettings.h"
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

  // BOAT_STATE of this machine's ship (the GameManager's player of the peer's own name): its Transform
  // position, RigidBody velocity, BoatMovement forward and gear; the empty record when the player or one of
  // the three components is missing.
  static NetMessage BuildBoatStateMessage(BaseNetwork* peer);
  // The header of a record of that kind from peer, stamped from the kind's table, payload all zero.
  static NetMessage BuildMessage(NetMessageType type, BaseNetwork* peer);
  // The same record with payload (the kind's struct from NetPayloads.h) written into it; how gameplay fills
  // the kinds without a builder of their own.
  template <typename Payload>
  static NetMessage BuildMessage(NetMessageType type, BaseNetwork* peer, const Payload& payload) {
    NetMessage message = BuildMessage(type, peer);
    if (!message.IsEmpty()) WritePayload(message, payload);
    return message;
  }
  // FIRE with the given fields (guardianIndex: the digit ending a shooting turret's name).
  static NetMessage BuildFireMessage(float damage, const glm::vec3& velocity, const glm::vec3& origin, FireKind kind,
                                     BaseNetwork* peer, int guardianIndex = 0);
  // MORTAR_AIM; warningTime -1 means the aim was cancelled.
  static NetMessage BuildMortarAimMessage(bool aiming, const glm::vec3& aimPoint, float warningTime,
                                          BaseNetwork* peer);
  // LOBBY; confirmed (four flags) is copied only when hasConfirmed is set, else those bytes stay zero.
  static NetMessage BuildLobbyMessage(bool goToShipChoice, bool hostLeft, int shipChoice, int playerCount,
                                      const bool* confirmed, bool hasConfirmed, BaseNetwork* peer);
  // TORPEDO_STATE of the torpedo of this machine's frigate (the GameManager's player of the peer's own name):
  // its Transform position and its TorpedoMovement heading and rotation; the empty record while no such
  // torpedo exists.
  static NetMessage BuildTorpedoMessage(BaseNetwork* peer);
  // FIREWORK.
  static NetMessage BuildFireworkMessage(bool flameOn, bool fire, const glm::vec3& velocity, BaseNetwork* peer);

  // Applies a received BOAT_STATE to the sender's mirrored ship (the GameManager's player of the peer's name
  // for the sender): dropped when older than the last accepted state of that player; otherwise the ship's
  // position (and body target) becomes the received one and its BoatMovementNetworking takes forward,
  // velocity and gear. True when applied; a record without such a ship changes nothing.
  static bool ApplyBoatState(const NetMessage& message, BaseNetwork& peer);

  // Applies one received record to this machine's game, after the checks every record passes here too: a
  // known kind and fields a peer can mean; not from this machine's own player index; the menu kinds only
  // outside a match and the match kinds only in one. Then the kind's sequence rule against the peer's tables
  // (watermarks only ever rise; guardian shots and placed chalices also apply when older, each copy once),
  // and its effect. What the checks refuse is logged; older records, copies and records meant for another
  // machine are dropped quietly. Sends nothing. Scene changes happen at the next frame; the end of the session
  // that the host leaving asks for waits until the peer's update returns (called outside it, peer is gone
  // when this returns).
  static void HandleMessage(const NetMessage& message, BaseNetwork& peer);

  // The aim point of the last aiming MORTAR_AIM received, which the record ending the aim uses.
  glm::vec3 m_lastAimPoint{1.0f, 1.0f, 1.0f};
  // The draw settings of the balls made again from other machines' turret and guardian shots.
  RenderSettings m_remoteBallSettings;
};
