#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Gameplay/StateMachine.h"

// Behaviour written as named finite state machines; the owning component advances them once a frame.
class Agent {
 public:
  Agent() = default;
  virtual ~Agent() = default;
  Agent(const Agent&) = delete;
  Agent& operator=(const Agent&) = delete;

  // Creates an active machine of that name, unless one of that name exists (it keeps its states).
  void AddStateMachine(const std::string& name);
  // The first machine named exactly name, or null.
  StateMachine* FindStateMachine(const std::string& name) const;
  // Advances every active machine that has a current state by dt, in creation order; a machine created
  // during the walk is advanced in the same walk.
  void UpdateStateMachines(float dt);

  // The machines in creation order; names are unique.
  std::vector<std::shared_ptr<StateMachine>> m_stateMachines;
};
