/*
 * Checks that an Agent keeps one state machine per name and updates its machines in the order they
 * were added. The test states report their hooks to a shared StateJournal, whose lines are
 * compared with the expected calls. The journal can also run an action at a hook, which lets a
 * test change the agent in the middle of an update.
 */
#include "Gameplay/Agent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/JournalStates.h"

namespace {
using Lines = std::vector<std::string>;

class AgentTest : public ::testing::Test {
 protected:
  void SetUp() override { StateJournal::Current().Reset(); }
  void TearDown() override { StateJournal::Current().Reset(); }
};

TEST_F(AgentTest, AMachineNameIsUsedOnceAndKeepsItsStates) {
  Agent agent;
  agent.AddStateMachine("ShootSM");
  agent.FindStateMachine("ShootSM")->AddState<StateA>();
  agent.AddStateMachine("ShootSM");
  // A second machine under the same name would show here as size 2, and a replaced one would have
  // lost StateA.
  ASSERT_EQ(agent.m_stateMachines.size(), 1u);
  EXPECT_EQ(agent.m_stateMachines[0]->m_states.size(), 1u);
  EXPECT_TRUE(agent.m_stateMachines[0]->m_active);
  EXPECT_EQ(agent.m_stateMachines[0]->m_owner, &agent);
  EXPECT_EQ(agent.FindStateMachine("shootsm"), nullptr);
}

TEST_F(AgentTest, UpdatePassesOverEmptyAndInactiveMachinesAndReachesOnesMadeDuringTheWalk) {
  Agent agent;
  agent.AddStateMachine("Empty");
  agent.AddStateMachine("Sleeping");
  agent.FindStateMachine("Sleeping")->AddState<StateB>();
  agent.FindStateMachine("Sleeping")->m_active = false;
  agent.AddStateMachine("Main");
  agent.FindStateMachine("Main")->AddState<StateA>();
  // A's first update makes a new machine whose first state is C.
  StateJournal::Current().action = [&agent](const std::string& state, const std::string& hook,
                                            StateMachine::State&) {
    // rfind from position 0 matches only hooks that start with "Update", since the text goes on
    // with the time, as in "Update t=0.100000".
    if (state != "A" || hook.rfind("Update", 0) != 0 || agent.FindStateMachine("Late")) return;
    agent.AddStateMachine("Late");
    agent.FindStateMachine("Late")->AddState<StateC>();
  };
  StateJournal::Current().lines.clear();

  agent.UpdateStateMachines(0.1f);
  EXPECT_EQ(StateJournal::Current().lines,
            (Lines{"A Update t=0.100000", "C Initialize", "C Enter", "C Update t=0.100000"}));
}
}  // namespace
