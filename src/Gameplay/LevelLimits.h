#pragma once

#include <glm/vec3.hpp>

#include "Composition/LogicComp.h"

class GameObject;

// The arena's edge: a ship steered on this machine that touches it holding fewer than the winning number of
// chalices is set back onto the edge, turned into the arena and driven back without control; one holding the
// winning number wins the match. After the win the edge glides to a new place and size while its fog is
// renewed. Once the match is over the edge takes no further contacts: one winner, one win record.
class LevelLimits : public LogicComp {
 public:
  // Remembers the starting position and scale.
  void Initialize() override;
  // The editor panel: where and how large the edge ends after a win, the send-back direction, the glide
  // time and the speed of a ship sent back.
  void Edit() override;
  // The after-win glide and its fog.
  void Update() override;
  // Every frame of contact: the ship keeps being pushed into the arena.
  void OnCollisionPersisted(const CollisionPersistedEvent& event) override;
  // A ship arrives: sent back, or the winner.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;
  // The ship leaves: control back.
  void OnCollisionEnded(const CollisionEndedEvent& event) override;

  // Reads "pushBack", "growScale", "forward", "pushBackTime" and "boatReturnSpeed".
  void FromJson(nlohmann::json& value) override;
  // Writes the same keys.
  void ToJson(nlohmann::json& value) override;

  glm::vec3 m_pushBack{0.0f};
  glm::vec3 m_growScale{0.0f};
  glm::vec3 m_startPosition{0.0f};
  glm::vec3 m_startScale{1.0f};
  // Points back into the arena ("forward").
  glm::vec3 m_sendBackDirection{0.0f};
  float m_moveElapsed = 0.0f;
  float m_pushBackTime = 2.0f;
  float m_boatReturnSpeed = 1.0f;

 private:
  // The ship of an event this edge acts on: its own contact with a ship steered here, before the win.
  GameObject* ShipOf(const GameObject* a, GameObject* b) const;
  void SendBack(GameObject& ship);
  void DeclareWinner(GameObject& ship);
  void RenewFog();
  bool m_reportedFlatDirection = false;
};
