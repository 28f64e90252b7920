#pragma once

#include "Composition/LogicComp.h"
#include "Gameplay/Agent.h"

class GameObject;

// A stationary turret: the first ship touching its zone (any of its volumes) becomes its target; the
// "ShootSM" machine then aims, shows the predicted flight path in every player's view and lobs a ball that
// reaches the target's height after two seconds. In a network match only the host shoots, at every ship
// (mirrored ones too), and sends each shot to the other machines.
class Guardian : public Agent, public LogicComp {
 public:
  // Name of the turret's machine.
  static constexpr const char* kMachineName = "ShootSM";

  // Creates "ShootSM" with its idle, aim, warning and shoot states; idle is current.
  void Initialize() override;
  // Advances the machine, except during the intro, a cinematic or after the match is over.
  void Update() override;
  // Editor panel: says what the object needs, since the component stores no keys.
  void Edit() override;
  // The first ship touching the zone becomes the target while none is held.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;
  // The target leaving the zone is dropped.
  void OnCollisionEnded(const CollisionEndedEvent& event) override;
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  // Whether this machine fires: always in a local game, only the host in a network match.
  static bool IsShooter();
  // Reports a fault of this turret's data once (by the object's name) and returns false.
  bool ReportOnce(const std::string& fault);

  // The ship being attacked (not owned), or null.
  GameObject* m_target = nullptr;

 private:
  bool m_faultReported = false;
};
