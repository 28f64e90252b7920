#pragma once

#include "Composition/LogicComp.h"
#include "Gameplay/ProjectileExpiry.h"

// A mortar ball in flight: it passes through ships and, where it meets the sea, leaves a blast 20 below the
// contact that hurts every ship that starts touching it.
class MortarShot : public LogicComp {
 public:
  // Depth of the blast below the point where the ball met the sea.
  static constexpr float kBlastDepth = 20.0f;
  // The blast it leaves.
  static constexpr const char* kBlastArchetype = "data/archetypes/MortarExplotion.json";

  void Initialize() override {}
  // Removes the ball once it has flown too long or fallen too deep.
  void Update() override;
  // On the sea (own, null) contact: the blast, with this ball's damage, and the ball is marked dead.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;
  // Editor panel: "damage".
  void Edit() override;

  // Reads "damage".
  void FromJson(nlohmann::json& value) override;
  // Writes "damage".
  void ToJson(nlohmann::json& value) override;

  // Damage handed to the blast.
  float m_damage = 0.0f;
  ProjectileExpiry m_expiry;
};
