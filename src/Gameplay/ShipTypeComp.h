#pragma once

#include <glm/vec3.hpp>

#include "Composition/LogicComp.h"
#include "Core/GamepadLayout.h"
#include "Core/Key.h"
#include "Core/KeyState.h"

class BoatMovement;
class SoundEmitter;
class Space;
class SphericalCamera;
class Transform;
struct PlayerInfo;

// The limits of a lobbed shot's aim (elevation in radians, and power) and how fast the aim input moves them.
struct LobAim {
  float lowestAngle;
  float steepestAngle;
  float angleRate;
  float powerLow;
  float powerHigh;
  float powerRate;
};

// What every ship type shares: the player behind the ship (its record, pad, keys and follow camera), the
// ship's first emitter, the type's chalice parked below the sea, the sail and tilt sounds, and the stop when
// it rams another ship.
class ShipTypeComp : public LogicComp {
 public:
  // Ramming another ship (one with a BoatStats) stops this one when it is steered here; no damage.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;

  float m_tiltSoundTimer = 0.0f;
  bool m_tiltSoundReady = true;

 protected:
  // The player record under the ship's name, null when none.
  PlayerInfo* Record() const;
  // The record's follow camera, null when none.
  SphericalCamera* FollowCamera() const;
  // The ship's first SoundEmitter, null when none.
  SoundEmitter* Emitter() const;
  // Plays sound on the ship's emitter, when it has one.
  void PlayOnShip(const char* sound) const;
  // Whether the ship is the keyboard's by name ("Player0").
  bool Keyboard() const;
  // Whether the ship's player is controller 0, the one the keyboard also drives.
  bool KeyboardController() const;
  // Pad i of the ship's player, when it is 0 to 3 and connected; -1 otherwise.
  int Pad() const;
  // Whether a trigger of the player's pad is pulled.
  bool TriggerPulled(PadAxis trigger) const;
  // Whether the keyboard player (by name) holds key (pressed this frame or earlier).
  bool KeyHeld(int key) const;
  // One control made of a button of the player's pad and a key of controller 0: down while either is down,
  // pressed or released on the frame the pair as a whole goes down or up.
  KeyState Control(PadButton button, Key key) const;
  // Whether the ship is afloat (a ship without a BoatStats always is).
  bool Afloat() const;
  // The share of the ship's horizontal velocity its shots inherit.
  glm::vec3 Drift(float share) const;
  // The preview ribbon between edgeA and edgeB in the player's view, when the ship has a player and a viewport.
  void Preview(const glm::vec3& edgeA, const glm::vec3& edgeB, const glm::vec3& launch) const;
  // How the player changes an aim's elevation and power this frame, -1 to 1: the right stick's y turned over
  // (outside its dead zone), else Up or Down for the keyboard ship.
  float AimAdjustInput() const;
  // Moves angle and power by this frame's aim input within aim's limits; the launch velocity along the
  // camera's view (the ship's heading without camera) at that elevation and power.
  glm::vec3 AdjustLob(float& angle, float& power, const LobAim& aim) const;

  // Parks the type's chalice (name, id) below the sea in the ship's Space unless that Space already holds
  // it; nothing inside the level editor.
  void MakeParkedChalice(const char* chaliceName, int chaliceId);
  // Makes the part from archetype a child of the ship, in the ship's Space; its Transform, null when none.
  Transform* AttachPart(const char* archetype);
  // Starts an eased change of camera to distance and pitch over time, unless that very change already runs
  // (a request repeated every frame would never let it progress).
  static void ChangeCameraOnce(SphericalCamera& camera, float distance, float pitch, float time);
  // The sail sound when the gear was raised, the tilt sound (at most once in 4 s) when a lean started.
  void UpdateShipSounds(const BoatMovement& movement);
};

// Whether state is down (pressed this frame or earlier).
bool IsDown(KeyState state);
