#include "Gameplay/Agent.h"

void Agent::AddStateMachine(const std::string& name) {
  if (FindStateMachine(name)) return;
  m_stateMachines.push_back(std::make_shared<StateMachine>(*this, name));
}

StateMachine* Agent::FindStateMachine(const std::string& name) const {
  for (const std::shared_ptr<StateMachine>& machine : m_stateMachines)
    if (machine->m_name == name) return machine.get();
  return nullptr;
}

void Agent::UpdateStateMachines(float dt) {
  // The length is read again at every step: machines appended by a state are reached in this walk.
  for (size_t i = 0; i < m_stateMachines.size(); ++i) {
    const std::shared_ptr<StateMachine> machine = m_stateMachines[i];
    if (machine->m_active) machine->Update(dt);
  }
}
