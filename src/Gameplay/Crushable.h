#pragma once

#include "Composition/LogicComp.h"

// An obstacle a ship crashes into: the ship stops as if it had rammed another, and takes the crash damage.
class Crushable : public LogicComp {
 public:
  static constexpr float kCrashDamage = 30.0f;

  void Initialize() override {}
  void Update() override {}
  // Editor panel: says what the object needs, since the component stores no keys.
  void Edit() override;
  // A steered ship starting to touch the obstacle is stopped and damaged.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}
};
