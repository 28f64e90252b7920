#pragma once

#include <string>

#include "Composition/GameObject.h"
#include "Network/NetMessage.h"

class BaseNetwork;
class Space;

// The player a received record speaks for, as this machine sees it: the ship of the GameManager's player
// filed under the peer's name for the record's sender, and that ship's components. Also where the record
// handlers say why they ignore a record.
class RemoteSender {
 public:
  // The sender's ship; null when the sender has no player or the player no ship.
  static GameObject* Ship(const NetMessage& message, const BaseNetwork& peer);
  // The component T of the sender's ship; null when the ship or the component is missing.
  template <typename T>
  static T* Component(const NetMessage& message, const BaseNetwork& peer) {
    GameObject* ship = Ship(message, peer);
    return ship ? ship->GetComponent<T>() : nullptr;
  }
  // As Component, and when it is missing a log line saying the record is ignored because the ship is no
  // shipKind ("galleon", "trireme").
  template <typename T>
  static T* Required(const NetMessage& message, const BaseNetwork& peer, const std::string& shipKind) {
    T* component = Component<T>(message, peer);
    if (!component) Ignore(message, "the sender has no " + shipKind + " here");
    return component;
  }
  // The scene's Space "level", where the arena chalices and the guardian turrets stand; null when none.
  static Space* LevelSpace();
  // A log line (thinned when many come) saying that message is ignored and why.
  static void Ignore(const NetMessage& message, const std::string& why);
};
