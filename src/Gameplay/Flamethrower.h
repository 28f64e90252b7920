#pragma once

#include "Composition/LogicComp.h"

// The junk's flame range: while its parent junk's flames are on, every ship but a junk inside it loses the
// damage per second.
class Flamethrower : public LogicComp {
 public:
  void Initialize() override {}
  // Nothing per frame: the junk places the range.
  void Update() override {}
  // Editor panel: "FlameRangeDmg".
  void Edit() override;
  // Each frame a contact lasts: the burning junk's flames damage a ship that is not a junk.
  void OnCollisionPersisted(const CollisionPersistedEvent& event) override;

  // Reads "FlameRangeDmg".
  void FromJson(nlohmann::json& value) override;
  // Writes "FlameRangeDmg".
  void ToJson(nlohmann::json& value) override;

  float m_damagePerSecond = 85.0f;
};
