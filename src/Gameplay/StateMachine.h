#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

class Agent;

// A finite state machine of an Agent: one state per state type, keyed by the type, and one current state.
// States switch the machine from inside their own hooks; the orders below keep such re-entry well defined.
class StateMachine {
 public:
  // One state of a machine. A concrete state derives from it, is built from the machine alone and gives an
  // empty body to the hooks it does not need.
  class State {
   public:
    // A state held by machine, with no time, no parallel states and no sub-machines.
    explicit State(StateMachine& machine) : m_machine(&machine) {}
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Called once, right after the state has been added to its machine.
    virtual void Initialize() = 0;
    // Called when the state becomes current (or a current state's parallel state is entered).
    virtual void OnEnter() = 0;
    // The per-frame work while the state is current or runs beside the current state.
    virtual void Update(float dt) = 0;
    // Called when the state stops being current.
    virtual void OnExit() = 0;
    // Called on a sub-machine's current state when the state owning the sub-machine is entered.
    virtual void OnActivate() = 0;
    // Called on a sub-machine's current state when the state owning the sub-machine is left.
    virtual void OnDeactivate() = 0;

    // OnActivate of the current state (and its parallel states) of every sub-machine that has one.
    void NotifySubMachinesEnter();
    // OnDeactivate of the current state (and its parallel states) of every sub-machine that has one.
    void NotifySubMachinesExit();

    // The machine holding this state (not owned); it leads to the owning Agent.
    StateMachine* m_machine;
    // Seconds as the current (or a parallel running) state since the last entry.
    float m_time = 0.0f;
    // Keys of other states of the same machine entered, updated and exited with this one.
    std::set<std::string> m_parallelStates;
    // Machines active only while this state is current; each is one of the Agent's machines as well.
    std::vector<std::shared_ptr<StateMachine>> m_subMachines;
  };

  // An active machine named name of owner, with no states.
  StateMachine(Agent& owner, std::string name) : m_owner(&owner), m_name(std::move(name)) {}
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  // The key under which the machine keeps its state of type T.
  template <typename T>
  static std::string KeyOf() {
    return std::type_index(typeid(T)).name();
  }

  // Adds one state of type T and initialises it; the first state added becomes current and is entered.
  // A type already present is left as it is and nothing is called.
  template <typename T>
  void AddState() {
    AddState(KeyOf<T>(), [this] { return std::make_shared<T>(*this); });
  }
  // Makes the state of type T current: the current state is left, the new one entered (also when it is the
  // same one). Nothing for an inactive machine or a type never added.
  template <typename T>
  void ChangeState() {
    ChangeState(KeyOf<T>());
  }

  // The state under key, or null.
  State* FindState(const std::string& key) const;
  // Advances the current state and its parallel states by dt and switches the current state's sub-machines
  // on; nothing without a current state.
  void Update(float dt);

  std::map<std::string, std::shared_ptr<State>> m_states;
  // Empty until the first state is added, afterwards always one of m_states.
  std::shared_ptr<State> m_currentState;
  // The Agent that made the machine (not owned).
  Agent* m_owner;
  // An inactive machine is neither updated nor switched.
  bool m_active = true;
  // The machine's name within its Agent.
  std::string m_name;

 private:
  template <typename Make>
  void AddState(const std::string& key, Make make);
  void AdoptState(const std::string& key, std::shared_ptr<State> state);
  void ChangeState(const std::string& key);
  void LeaveCurrentState();
};

template <typename Make>
void StateMachine::AddState(const std::string& key, Make make) {
  if (m_states.count(key) != 0) return;
  AdoptState(key, make());
}
