/*
 * Checks the order in which LogicComp::UpdateAll visits live components, above all when components
 * are removed or created while the walk is running. The fixture's callbacks append a label to
 * m_calls, and each test compares that record with the expected sequence. Components a, b and c
 * each get an owner object of their own, found at index 0, 1 and 2 of m_owners, while m_object
 * receives those added during a walk.
 */
#include "Composition/LogicComp.h"

#include <gtest/gtest.h>

#include <map>

#include "support/ObjectModelFixture.h"

namespace {
// Copies the entries into a vector so that a test can compare contents and order with ==.
std::vector<LogicComp*> LiveList() {
  const auto& all = LogicComp::GetAll();
  return {all.begin(), all.end()};
}
}  // namespace

// Every case starts from three logic components a, b and c on one object, made in that order.
class LogicWalkTest : public ObjectModelTest {
 public:
  void SetUp() override {
    // The list is shared by the whole process, so a leftover component would be visited by these
    // walks too.
    ASSERT_TRUE(LogicComp::GetAll().empty()) << "a test left logic components alive";
    m_object = MakeObject("object", MakeSpace());
    for (const char* label : {"a", "b", "c"}) {
      auto* component = Make<ScriptedLogic>("ScriptedLogic");
      m_components[label] = component;
      m_owners.push_back(MakeObject(label, m_object->space));
      ASSERT_TRUE(m_owners.back()->AddComponent(component));
      component->onUpdate = [this, label](ScriptedLogic&) { m_calls.push_back(label); };
    }
  }

  std::map<std::string, ScriptedLogic*> m_components;
  std::vector<GameObject*> m_owners;
  std::vector<std::string> m_calls;
  GameObject* m_object = nullptr;
};

TEST_F(LogicWalkTest, UpdatesInCreationOrderAndSkipsDisabledOnes) {
  LogicComp::UpdateAll();
  EXPECT_EQ(m_calls, (std::vector<std::string>{"a", "b", "c"}));

  m_calls.clear();
  // Disabling skips the component but leaves it in the list, which is why it gets its old place
  // back.
  m_components["b"]->enabled = false;
  LogicComp::UpdateAll();
  EXPECT_EQ(m_calls, (std::vector<std::string>{"a", "c"}));

  m_calls.clear();
  m_components["b"]->enabled = true;
  LogicComp::UpdateAll();
  EXPECT_EQ(m_calls, (std::vector<std::string>{"a", "b", "c"})) << "re-enabled in its old place";
}

TEST_F(LogicWalkTest, ComponentsRemovedOrCreatedDuringTheWalk) {
  struct Case {
    const char* name;
    const char* actor;
    std::function<void(LogicWalkTest&)> action;
    std::vector<std::string> calls;
  };
  // Removing a component that has already run changes nothing, so "c removes the earlier a" still
  // records a, b, c. In the last case d takes over b's memory but must count as new: it runs once,
  // after c.
  const Case cases[] = {
      {"a removes the later c", "a",
       [](LogicWalkTest& t) { t.m_owners[2]->RemoveComponent(t.m_components["c"]); },
       {"a", "b"}},
      {"a removes the next one, b", "a",
       [](LogicWalkTest& t) { t.m_owners[1]->RemoveComponent(t.m_components["b"]); },
       {"a", "c"}},
      {"c removes the earlier a", "c",
       [](LogicWalkTest& t) { t.m_owners[0]->RemoveComponent(t.m_components["a"]); },
       {"a", "b", "c"}},
      {"b creates d, which runs last in the same walk", "b",
       [](LogicWalkTest& t) {
         auto* fresh = t.Make<ScriptedLogic>("ScriptedLogic");
         t.m_object->AddComponent(fresh);
         fresh->onUpdate = [&t](ScriptedLogic&) { t.m_calls.push_back("d"); };
       },
       {"a", "b", "c", "d"}},
      {"c removes b and creates d in b's slot", "c",
       [](LogicWalkTest& t) {
         t.m_owners[1]->RemoveComponent(t.m_components["b"]);
         auto* fresh = t.Make<ScriptedLogic>("ScriptedLogic");
         t.m_object->AddComponent(fresh);
         fresh->onUpdate = [&t](ScriptedLogic&) { t.m_calls.push_back("d"); };
       },
       {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the fixture for each case; the teardown must come first because SetUp insists on an
    // empty list.
    TearDown();
    m_components.clear();
    m_owners.clear();
    m_calls.clear();
    SetUp();
    bool acted = false;
    m_components[c.actor]->onUpdate = [this, &c, &acted](ScriptedLogic&) {
      m_calls.push_back(c.actor);
      if (acted) return;
      acted = true;
      c.action(*this);
    };
    LogicComp::UpdateAll();
    EXPECT_EQ(m_calls, c.calls);
  }
}

TEST_F(LogicWalkTest, ComponentFreedDuringItsOwnUpdateDoesNotBreakTheWalk) {
  m_components["b"]->onUpdate = [this](ScriptedLogic&) {
    // Recorded before the removal, because removing b frees the component together with the
    // callback that is still running.
    m_calls.push_back("b");
    m_owners[1]->RemoveComponent(m_components["b"]);
  };
  LogicComp::UpdateAll();
  EXPECT_EQ(m_calls, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(LogicWalkTest, ListHoldsOneEntryForAComponentRebuiltInTheSameMemory) {
  ScriptedLogic* a = m_components["a"];
  m_owners[0]->RemoveComponent(a);
  auto* rebuilt = Make<ScriptedLogic>("ScriptedLogic");
  ASSERT_EQ(rebuilt, a) << "the pool reuses the slot";
  // The rebuilt component has a's address, so a stale entry would show as an extra pointer in
  // front of b.
  std::vector<LogicComp*> expected{m_components["b"], m_components["c"], rebuilt};
  EXPECT_EQ(LiveList(), expected);
  // It was never added to an object, so the test has to destroy it, or the next SetUp would find
  // it alive.
  Factory::GetInstance().Destroy(rebuilt);
}
