#pragma once

#include <cstddef>
#include <cstdint>

#include "Network/NetMessage.h"

// The payload of each kind, field by field as it lies in the record's payload bytes. MATCH_WON and REMATCH
// carry none. Read one with ReadPayload<T>(message), write one with WritePayload(message, payload).

// JOIN: in the host's reply the player index given to the joining client; 0 in the request and the ack.
struct JoinPayload {
  WireInt32 assignedIndex;
};

// LOBBY: the sender's lobby and ship-choice state.
struct LobbyPayload {
  WireFlag goToShipChoice;
  WireFlag hostLeft;
  std::uint8_t padding0[2]{};
  // The sender's current ship choice, -1 = none.
  WireInt32 shipChoice;
  // Clients send -1.
  WireInt32 playerCount;
  WireFlag hasConfirmed;
  // One flag per player index, meaningful when hasConfirmed is set.
  WireFlag confirmed[kNetMaxPlayers];
  std::uint8_t padding1[3]{};
};

// LEVEL_CURSOR: index of the level the host's cursor is on.
struct LevelCursorPayload {
  WireInt32 levelCursor;
};

// START: the match the receiving client enters.
struct StartPayload {
  WireFlag inGame;
  std::uint8_t padding[3]{};
  WireInt32 playerCount;
  WireInt32 levelIndex;
  // The receiving client's ship type with 0 and 2 exchanged.
  WireInt32 shipCode;
};

// BOAT_STATE: the sender's ship.
struct BoatStatePayload {
  WireVec3 position;
  WireVec3 velocity;
  WireVec3 forward;
  WireInt32 gear;
};

// TORPEDO_STATE: the torpedo of the sender's frigate.
struct TorpedoStatePayload {
  WireVec3 position;
  WireVec3 direction;
  WireVec3 rotation;
};

// TORPEDO_EXPLODE: 0 at the detonation, 1 when the frigate stops following the explosion.
struct TorpedoExplodePayload {
  WireFlag timedOut;
};

// FIRE: one shot of the sender's ship (or of a guardian turret).
struct FirePayload {
  // For GUARDIAN_SHOT the digit that ends the shooting turret's name.
  WireInt32 guardianIndex;
  WireFloat damage;
  WireVec3 origin;
  WireVec3 velocity;
  // A FireKind.
  WireInt32 kind;
};

// MORTAR_AIM: the galleon's mortar aim.
struct MortarAimPayload {
  WireFlag aiming;
  std::uint8_t padding[3]{};
  WireVec3 aimPoint;
  // -1 = the aim was cancelled.
  WireFloat warningTime;
};

// CHALICE_TAKEN: which chalice the sender picked up.
struct ChaliceTakenPayload {
  WireInt32 chaliceId;
};

// CHALICE_PLACED: a chalice dropped at a position.
struct ChalicePlacedPayload {
  WireInt32 chaliceId;
  WireVec3 position;
};

// CHALICE_THRESHOLD: a player reached or fell below the winning chalice count.
struct ChaliceThresholdPayload {
  WireFlag belowThreshold;
  std::uint8_t padding[3]{};
  // -1 = none.
  WireInt32 playerIndex;
};

// TRIREME_EVENT: the trireme's barrel shot and paddling dash.
struct TriremeEventPayload {
  WireFlag barrelShot;
  WireFlag paddling;
};

// FIREWORK: the junk's flame and firework launch.
struct FireworkPayload {
  WireFlag flameOn;
  WireFlag fire;
  std::uint8_t padding[2]{};
  // The launched firework's velocity; meaningless when fire is 0.
  WireVec3 velocity;
};

// CHALICE_COUNT: the sender's new chalice count.
struct ChaliceCountPayload {
  WireInt32 chaliceCount;
};

// RAM_DAMAGE: the trireme rammed another player's ship.
struct RamDamagePayload {
  WireInt32 targetIndex;
  WireFloat damage;
};

// HEALTH: the sender's life bar values.
struct HealthPayload {
  WireFloat maxHealth;
  WireFloat displayedHealth;
};

// The wire table: each field at its offset from the start of the record.
#define NET_FIELD_AT(Payload, field, offset)                                  \
  static_assert(kNetPayloadOffset + offsetof(Payload, field) == (offset), \
                #Payload "::" #field " stands at record offset " #offset)
NET_FIELD_AT(JoinPayload, assignedIndex, 16);
NET_FIELD_AT(LobbyPayload, goToShipChoice, 16);
NET_FIELD_AT(LobbyPayload, hostLeft, 17);
NET_FIELD_AT(LobbyPayload, shipChoice, 20);
NET_FIELD_AT(LobbyPayload, playerCount, 24);
NET_FIELD_AT(LobbyPayload, hasConfirmed, 28);
NET_FIELD_AT(LobbyPayload, confirmed, 29);
NET_FIELD_AT(LevelCursorPayload, levelCursor, 16);
NET_FIELD_AT(StartPayload, inGame, 16);
NET_FIELD_AT(StartPayload, playerCount, 20);
NET_FIELD_AT(StartPayload, levelIndex, 24);
NET_FIELD_AT(StartPayload, shipCode, 28);
NET_FIELD_AT(BoatStatePayload, position, 16);
NET_FIELD_AT(BoatStatePayload, velocity, 28);
NET_FIELD_AT(BoatStatePayload, forward, 40);
NET_FIELD_AT(BoatStatePayload, gear, 52);
NET_FIELD_AT(TorpedoStatePayload, position, 16);
NET_FIELD_AT(TorpedoStatePayload, direction, 28);
NET_FIELD_AT(TorpedoStatePayload, rotation, 40);
NET_FIELD_AT(TorpedoExplodePayload, timedOut, 16);
NET_FIELD_AT(FirePayload, guardianIndex, 16);
NET_FIELD_AT(FirePayload, damage, 20);
NET_FIELD_AT(FirePayload, origin, 24);
NET_FIELD_AT(FirePayload, velocity, 36);
NET_FIELD_AT(FirePayload, kind, 48);
NET_FIELD_AT(MortarAimPayload, aiming, 16);
NET_FIELD_AT(MortarAimPayload, aimPoint, 20);
NET_FIELD_AT(MortarAimPayload, warningTime, 32);
NET_FIELD_AT(ChaliceTakenPayload, chaliceId, 16);
NET_FIELD_AT(ChalicePlacedPayload, chaliceId, 16);
NET_FIELD_AT(ChalicePlacedPayload, position, 20);
NET_FIELD_AT(ChaliceThresholdPayload, belowThreshold, 16);
NET_FIELD_AT(ChaliceThresholdPayload, playerIndex, 20);
NET_FIELD_AT(TriremeEventPayload, barrelShot, 16);
NET_FIELD_AT(TriremeEventPayload, paddling, 17);
NET_FIELD_AT(FireworkPayload, flameOn, 16);
NET_FIELD_AT(FireworkPayload, fire, 17);
NET_FIELD_AT(FireworkPayload, velocity, 20);
NET_FIELD_AT(ChaliceCountPayload, chaliceCount, 16);
NET_FIELD_AT(RamDamagePayload, targetIndex, 16);
NET_FIELD_AT(RamDamagePayload, damage, 20);
NET_FIELD_AT(HealthPayload, maxHealth, 16);
NET_FIELD_AT(HealthPayload, displayedHealth, 20);
#undef NET_FIELD_AT
static_assert(sizeof(LobbyPayload) == 36 - kNetPayloadOffset, "LOBBY ends with its padding at offset 36");
