#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Gameplay/Agent.h"
#include "Gameplay/StateMachine.h"

// What the journal states write: "<state> <hook>" lines, and per state an optional action run inside a hook.
struct StateJournal {
  std::vector<std::string> lines;
  // Run inside the named hook ("Enter", "Update", ...) of the named state, after its line is written.
  std::function<void(const std::string& state, const std::string& hook, StateMachine::State&)> action;

  static StateJournal& Current() {
    static StateJournal journal;
    return journal;
  }
  void Write(const std::string& state, const std::string& hook, StateMachine::State& self) {
    lines.push_back(state + " " + hook);
    if (action) action(state, hook, self);
  }
  // Forgets the lines and the action.
  void Reset() {
    lines.clear();
    action = nullptr;
  }
};

// A state that writes every hook it receives to the journal, under its letter's name.
template <char Letter>
struct JournalState : StateMachine::State {
  explicit JournalState(StateMachine& machine) : StateMachine::State(machine) {}
  static std::string Name() { return std::string(1, Letter); }
  void Initialize() override { StateJournal::Current().Write(Name(), "Initialize", *this); }
  void OnEnter() override { StateJournal::Current().Write(Name(), "Enter", *this); }
  void Update(float) override { StateJournal::Current().Write(Name(), "Update t=" + std::to_string(m_time), *this); }
  void OnExit() override { StateJournal::Current().Write(Name(), "Exit", *this); }
  void OnActivate() override { StateJournal::Current().Write(Name(), "Activate", *this); }
  void OnDeactivate() override { StateJournal::Current().Write(Name(), "Deactivate", *this); }
};
using StateA = JournalState<'A'>;
using StateB = JournalState<'B'>;
using StateC = JournalState<'C'>;
using StateD = JournalState<'D'>;
