/*
 * Drives state machines and compares the hooks that run, and their order, with what is expected.
 * The test states write lines such as "A Exit" to one shared journal, and each test takes those
 * lines and compares them as a list. An Agent holds the machines and supplies the frame update,
 * while state changes are asked of a machine directly or from a hook through the journal's action.
 * Setting up a machine writes lines too, so tests call Take() just before the step they examine.
 */
#include "Gameplay/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gameplay/Agent.h"
#include "support/JournalStates.h"

namespace {
using Lines = std::vector<std::string>;

class StateMachineTest : public ::testing::Test {
 protected:
  // The journal is reached through a static accessor rather than held by the fixture, so lines or
  // an action left by one test could reach the next one.
  void SetUp() override { Journal().Reset(); }
  void TearDown() override { Journal().Reset(); }

  static StateJournal& Journal() { return StateJournal::Current(); }
  // The journal so far, which is then emptied.
  static Lines Take() {
    // Copied before the clear, so each comparison sees only what happened since the last call.
    // Only the lines go: an installed action stays in force.
    Lines lines = Journal().lines;
    Journal().lines.clear();
    return lines;
  }
  // The lookup result is dereferenced unchecked, which relies on the line before having added that
  // name. Tests with two machines must pass different names.
  StateMachine& Machine(const std::string& name = "ShootSM") {
    agent.AddStateMachine(name);
    return *agent.FindStateMachine(name);
  }
  // The key must belong to a state already added, because the found pointer is used without a
  // check.
  static float TimeOf(const StateMachine& machine, const std::string& key) { return machine.FindState(key)->m_time; }

  Agent agent;
};

TEST_F(StateMachineTest, FirstStateIsInitialisedAndEnteredLaterOnesOnlyInitialisedDuplicatesIgnored) {
  StateMachine& machine = Machine();
  machine.AddState<StateA>();
  EXPECT_EQ(Take(), (Lines{"A Initialize", "A Enter"}));
  machine.AddState<StateB>();
  EXPECT_EQ(Take(), (Lines{"B Initialize"}));
  StateMachine::State* first = machine.FindState(StateMachine::KeyOf<StateA>());
  // Adding the type again writes no line and keeps the first instance: the pointer taken above is
  // still both the found and the current state, and the count stays at 2.
  machine.AddState<StateA>();
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(machine.FindState(StateMachine::KeyOf<StateA>()), first);
  EXPECT_EQ(machine.m_currentState.get(), first);
  EXPECT_EQ(machine.m_states.size(), 2u);
}

TEST_F(StateMachineTest, ChangeStateHookOrderAndIgnoredChanges) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to a plain function pointer, so each row can name its own
    // ChangeState type.
    void (*change)(StateMachine&);
    bool active;
    // An empty list also marks the change as ignored, which decides the time expected at the end
    // of the loop.
    Lines expected;
    char currentAfter;
  };
  const Case cases[] = {
      {"to another state", [](StateMachine& m) { m.ChangeState<StateB>(); }, true, {"A Exit", "B Enter"}, 'B'},
      {"to the current state leaves and re-enters it", [](StateMachine& m) { m.ChangeState<StateA>(); }, true,
       {"A Exit", "A Enter"}, 'A'},
      {"to a type never added", [](StateMachine& m) { m.ChangeState<StateD>(); }, true, {}, 'A'},
      {"on an inactive machine", [](StateMachine& m) { m.ChangeState<StateB>(); }, false, {}, 'A'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Agent owner;
    owner.AddStateMachine("M");
    StateMachine& machine = *owner.FindStateMachine("M");
    machine.AddState<StateA>();
    machine.AddState<StateB>();
    // A time other than zero shows whether the change reset it: an accepted change, even from A to
    // A, ends at 0, and an ignored one leaves 2.5.
    machine.m_currentState->m_time = 2.5f;
    // Set only after the states are added, so the set-up is the same for active and inactive rows.
    machine.m_active = c.active;
    Take();
    c.change(machine);
    EXPECT_EQ(Take(), c.expected);
    const std::string key = c.currentAfter == 'A' ? StateMachine::KeyOf<StateA>() : StateMachine::KeyOf<StateB>();
    EXPECT_EQ(machine.m_currentState.get(), machine.FindState(key));
    EXPECT_FLOAT_EQ(machine.m_currentState->m_time, c.expected.empty() ? 2.5f : 0.0f);
  }
}

TEST_F(StateMachineTest, AnEntryThatChangesStateEndsInTheOtherStateWithItsTimeReset) {
  StateMachine& machine = Machine();
  machine.AddState<StateA>();
  machine.AddState<StateB>();
  machine.AddState<StateC>();
  // A stale time on C, so that the 0 checked at the end can only come from C's entry.
  machine.FindState(StateMachine::KeyOf<StateC>())->m_time = 4.0f;
  // The action runs inside the hook, so B's Enter asks for C while the change to B is still under
  // way.
  Journal().action = [](const std::string& state, const std::string& hook, StateMachine::State& self) {
    if (state == "B" && hook == "Enter") self.m_machine->ChangeState<StateC>();
  };
  Take();
  machine.ChangeState<StateB>();
  // The nested change runs in full, B left and C entered, and the outer change then adds nothing
  // after it.
  EXPECT_EQ(Take(), (Lines{"A Exit", "B Enter", "B Exit", "C Enter"}));
  EXPECT_EQ(machine.m_currentState.get(), machine.FindState(StateMachine::KeyOf<StateC>()));
  EXPECT_FLOAT_EQ(TimeOf(machine, StateMachine::KeyOf<StateC>()), 0.0f);
}

TEST_F(StateMachineTest, UpdateAddsTheFrameTimeFirstAndAChangeInsideUpdateIsSeenAtOnce) {
  StateMachine& machine = Machine();
  machine.AddState<StateA>();
  machine.AddState<StateB>();
  // A is both the state being left and a parallel state of B, so the change exits it and then
  // enters it again.
  machine.FindState(StateMachine::KeyOf<StateB>())->m_parallelStates.insert(StateMachine::KeyOf<StateA>());
  Journal().action = [](const std::string& state, const std::string& hook, StateMachine::State& self) {
    // The prefix test matches the hook whether or not a time follows the word. The check for the
    // current state is needed because A keeps updating beside B, and each of those updates would
    // otherwise ask for B again.
    if (state == "A" && hook.rfind("Update", 0) == 0 && self.m_machine->m_currentState.get() == &self)
      self.m_machine->ChangeState<StateB>();
  };
  Take();
  agent.UpdateStateMachines(0.25f);
  // A sees its own frame's time; the change makes B current, and the parallel A then runs beside it.
  EXPECT_EQ(Take(), (Lines{"A Update t=0.250000", "A Exit", "B Enter", "A Enter", "A Update t=0.250000"}));
  agent.UpdateStateMachines(0.25f);
  // B was entered in the first frame but not updated in it, so it reads 0.25 here. A was reset by
  // its second entry and then updated, so it reads 0.25 + 0.25 = 0.5.
  EXPECT_EQ(Take(), (Lines{"B Update t=0.250000", "A Update t=0.500000"}));
}

TEST_F(StateMachineTest, ParallelStatesAreEnteredUpdatedAndExitedWithTheirState) {
  StateMachine& machine = Machine();
  machine.AddState<StateA>();
  machine.AddState<StateB>();
  machine.AddState<StateC>();
  machine.AddState<StateD>();
  // B runs with D and C, in key order; a name the machine lacks is passed over.
  StateMachine::State* b = machine.FindState(StateMachine::KeyOf<StateB>());
  b->m_parallelStates = {StateMachine::KeyOf<StateD>(), StateMachine::KeyOf<StateC>(), "no such state"};
  // The expected order is read back from the container, so the test does not depend on how the
  // keys of C and D sort. The unknown name is filtered out, since no line may appear for it.
  Lines parallelOrder;
  for (const std::string& key : b->m_parallelStates)
    if (key == StateMachine::KeyOf<StateC>() || key == StateMachine::KeyOf<StateD>())
      parallelOrder.push_back(key == StateMachine::KeyOf<StateC>() ? "C" : "D");
  // A stale time shows that entry resets a parallel state's time just as it does the current
  // state's.
  machine.FindState(StateMachine::KeyOf<StateC>())->m_time = 9.0f;
  Take();

  machine.ChangeState<StateB>();
  Lines expected = {"A Exit", "B Enter"};
  for (const std::string& p : parallelOrder) expected.push_back(p + " Enter");
  EXPECT_EQ(Take(), expected);
  EXPECT_FLOAT_EQ(TimeOf(machine, StateMachine::KeyOf<StateC>()), 0.0f);

  agent.UpdateStateMachines(0.5f);
  expected = {"B Update t=0.500000"};
  for (const std::string& p : parallelOrder) expected.push_back(p + " Update t=0.500000");
  EXPECT_EQ(Take(), expected);

  // The state being left exits first, then its parallel states, and only then is the new state
  // entered. C was entered at 0 and updated once by 0.5, and it keeps that 0.5 after its exit.
  machine.ChangeState<StateA>();
  expected = {"B Exit"};
  for (const std::string& p : parallelOrder) expected.push_back(p + " Exit");
  expected.push_back("A Enter");
  EXPECT_EQ(Take(), expected);
  // Times are not reset on exit.
  EXPECT_FLOAT_EQ(TimeOf(machine, StateMachine::KeyOf<StateC>()), 0.5f);
}

TEST_F(StateMachineTest, SubMachinesAreSwitchedOnWithTheirStateAndOffWhenItIsLeft) {
  StateMachine& outer = Machine("Outer");
  StateMachine& inner = Machine("Inner");
  outer.AddState<StateA>();
  outer.AddState<StateB>();
  inner.AddState<StateC>();
  inner.AddState<StateD>();
  // D runs beside C inside the inner machine, so switching that machine must notify both.
  inner.FindState(StateMachine::KeyOf<StateC>())->m_parallelStates.insert(StateMachine::KeyOf<StateD>());
  // Index 1 is "Inner", the second machine added to the agent. Adding the machines in another
  // order would attach the wrong one.
  outer.FindState(StateMachine::KeyOf<StateB>())->m_subMachines.push_back(agent.m_stateMachines[1]);
  // Switched off by hand first, so that B's entry is what turns it on.
  inner.m_active = false;
  Take();

  outer.ChangeState<StateB>();
  // The sub-machine is switched on before B's own Enter, and its states get Activate rather than
  // Enter.
  EXPECT_EQ(Take(), (Lines{"A Exit", "C Activate", "D Activate", "B Enter"}));
  EXPECT_TRUE(inner.m_active);

  agent.UpdateStateMachines(0.5f);
  // The inner machine is held by the agent and also listed by B, yet its states get one update
  // each, with 0.5 and not 1.0.
  EXPECT_EQ(Take(), (Lines{"B Update t=0.500000", "C Update t=0.500000", "D Update t=0.500000"}));

  outer.ChangeState<StateA>();
  // B exits before its sub-machine is switched off. Unlike an exit, the switch-off puts the times
  // of C and D back from 0.5 to 0.
  EXPECT_EQ(Take(), (Lines{"B Exit", "C Deactivate", "D Deactivate", "A Enter"}));
  EXPECT_FALSE(inner.m_active);
  EXPECT_FLOAT_EQ(TimeOf(inner, StateMachine::KeyOf<StateC>()), 0.0f);
  EXPECT_FLOAT_EQ(TimeOf(inner, StateMachine::KeyOf<StateD>()), 0.0f);
  // Switched off, the sub-machine is neither updated nor switched.
  inner.ChangeState<StateD>();
  agent.UpdateStateMachines(0.5f);
  EXPECT_EQ(Take(), (Lines{"A Update t=0.500000"}));
}

TEST_F(StateMachineTest, AStateAndAMachineWithoutCurrentStateAreSkippedByTheNotifications) {
  StateMachine& outer = Machine("Outer");
  Machine("Empty");
  outer.AddState<StateA>();
  outer.AddState<StateB>();
  // The attached machine has no states, so neither switching it on at B's entry nor off at B's
  // exit finds a current state to notify. The lines are those of two plain changes.
  outer.FindState(StateMachine::KeyOf<StateB>())->m_subMachines.push_back(agent.m_stateMachines[1]);
  Take();
  outer.ChangeState<StateB>();
  outer.ChangeState<StateA>();
  EXPECT_EQ(Take(), (Lines{"A Exit", "B Enter", "B Exit", "A Enter"}));
}
}  // namespace
