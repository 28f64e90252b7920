#include "Gameplay/StateMachine.h"

namespace {
// Each parallel state of state that its machine holds, in key order; names the machine lacks are passed over.
template <typename Visit>
void ForEachParallelState(const StateMachine& machine, const StateMachine::State& state, Visit visit) {
  for (const std::string& key : state.m_parallelStates)
    if (StateMachine::State* parallel = machine.FindState(key)) visit(*parallel);
}

// The hook of every sub-machine's current state and of that state's parallel states.
template <typename Hook>
void NotifySubMachines(const StateMachine::State& owner, Hook hook) {
  for (const std::shared_ptr<StateMachine>& sub : owner.m_subMachines) {
    if (!sub->m_currentState) continue;
    const std::shared_ptr<StateMachine::State> current = sub->m_currentState;
    hook(*current);
    ForEachParallelState(*sub, *current, hook);
  }
}
}  // namespace

void StateMachine::State::NotifySubMachinesEnter() {
  NotifySubMachines(*this, [](State& state) { state.OnActivate(); });
}

void StateMachine::State::NotifySubMachinesExit() {
  NotifySubMachines(*this, [](State& state) { state.OnDeactivate(); });
}

StateMachine::State* StateMachine::FindState(const std::string& key) const {
  const auto found = m_states.find(key);
  return found == m_states.end() ? nullptr : found->second.get();
}

void StateMachine::AdoptState(const std::string& key, std::shared_ptr<State> state) {
  m_states[key] = state;
  state->Initialize();
  if (m_states.size() == 1) {
    m_currentState = state;
    state->OnEnter();
  }
}

void StateMachine::Update(float dt) {
  if (!m_currentState) return;
  const std::shared_ptr<State> updated = m_currentState;
  updated->m_time += dt;
  updated->Update(dt);
  // The update may have switched the machine: what follows concerns the state current now.
  const std::shared_ptr<State> current = m_currentState;
  for (const std::shared_ptr<StateMachine>& sub : current->m_subMachines) sub->m_active = true;
  ForEachParallelState(*this, *current, [dt](State& parallel) {
    parallel.m_time += dt;
    parallel.Update(dt);
  });
}

void StateMachine::LeaveCurrentState() {
  const std::shared_ptr<State> left = m_currentState;
  left->OnExit();
  if (!left->m_subMachines.empty()) {
    left->NotifySubMachinesExit();
    for (const std::shared_ptr<StateMachine>& sub : left->m_subMachines) sub->m_active = false;
    for (const std::shared_ptr<StateMachine>& sub : left->m_subMachines) {
      if (!sub->m_currentState) continue;
      sub->m_currentState->m_time = 0.0f;
      ForEachParallelState(*sub, *sub->m_currentState, [](State& parallel) { parallel.m_time = 0.0f; });
    }
  }
  ForEachParallelState(*this, *left, [](State& parallel) { parallel.OnExit(); });
}

void StateMachine::ChangeState(const std::string& key) {
  if (!m_active) return;
  const auto found = m_states.find(key);
  if (found == m_states.end()) return;
  const std::shared_ptr<State> entered = found->second;
  if (m_currentState) LeaveCurrentState();
  m_currentState = entered;
  if (!entered->m_subMachines.empty()) {
    entered->NotifySubMachinesEnter();
    for (const std::shared_ptr<StateMachine>& sub : entered->m_subMachines) sub->m_active = true;
  }
  entered->m_time = 0.0f;
  entered->OnEnter();
  // An entry that switched the machine again has finished that switch: reset whichever state is current now.
  const std::shared_ptr<State> current = m_currentState;
  current->m_time = 0.0f;
  ForEachParallelState(*this, *current, [](State& parallel) {
    parallel.m_time = 0.0f;
    parallel.OnEnter();
  });
}
