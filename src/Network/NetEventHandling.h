#pragma once

#include "Network/NetMessage.h"

class BaseNetwork;

// What the records of the other players' weapons and moves do to their mirrored ships on this machine: shots
// made again with the same spawn functions, the torpedo followed and set off, the mortar's markers, the
// trireme's dash and barrels, the junk's flames and rockets, and a ram on this machine's own ship. Each is
// called by the record handler after the kind's checks and sequence rule; a record whose ship or component
// is missing here is ignored.
class NetEventHandling {
 public:
  // Sounds the records play on the sender's ship.
  static constexpr const char* kMortarAimSound = "data/sfx/Aim_Mortar.mp3";
  static constexpr const char* kCannonAimSound = "data/sfx/Aim_Cannon.mp3";
  static constexpr const char* kTurretSound = "data/sfx/Turret_Shoot.mp3";
  static constexpr const char* kTorpedoLaunchSound = "data/sfx/Torpedo_Launch.mp3";
  static constexpr const char* kTorpedoBeepsSound = "data/sfx/torpedo_beeps.mp3";
  static constexpr const char* kPaddlingSound = "data/sfx/Trirreme_Paddling.mp3";
  static constexpr const char* kBarrelSound = "data/sfx/Barrel_Shooting.mp3";
  // The push a remote trireme's barrel takes against the ship's heading.
  static constexpr float kBarrelForce = 1e11f;

  // TORPEDO_STATE: the sender's running torpedo takes the received position, heading and rotation.
  static void TorpedoState(const NetMessage& message, BaseNetwork& peer);
  // TORPEDO_EXPLODE: the sender's torpedo goes off (nothing once it has).
  static void TorpedoExplode(const NetMessage& message, BaseNetwork& peer);
  // FIRE: the shot of its kind made again here (a guardian turret's in the Space "level", the others in the
  // sender's ship's Space and named after it).
  static void Fire(const NetMessage& message, BaseNetwork& peer);
  // MORTAR_AIM: the sender's aim marker shown where it aims, or hidden, with a landing marker after a shot.
  static void MortarAim(const NetMessage& message, BaseNetwork& peer);
  // TRIREME_EVENT: the sender's dash flag (the paddling sound while it lasts) and a dropped barrel.
  static void TriremeEvent(const NetMessage& message, BaseNetwork& peer);
  // FIREWORK: the sender's flames on or off, and a rocket launched.
  static void Firework(const NetMessage& message, BaseNetwork& peer);
  // RAM_DAMAGE: damage to this machine's own ship when it is the one rammed; for anyone else nothing.
  static void RamDamage(const NetMessage& message, BaseNetwork& peer);
};
