/*
 * Checks when the state manager enters, updates, leaves and deletes game states, and what a change
 * request clears at once. Recording states write their calls into a journal owned by the fixture,
 * and the tests compare that journal with the expected order. ChangeState and Quit only file a
 * request; the calls on the states follow in the next Update. The last test also touches the
 * shared renderer and collision lists.
 */
#include "Core/GameStateManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Composition/GameObject.h"
#include "Graphics/Renderer.h"
#include "Physics/CollisionSystem.h"

namespace {
using Journal = std::vector<std::string>;

// A state that writes every call it gets into a journal, and runs a test's action in its Initialize.
class RecordingState : public BaseGameState {
 public:
  // The journal is held by reference and written to even from the destructor, so it must outlive
  // the state.
  RecordingState(const std::string& stateName, Journal& journal, std::function<void()> onInitialize = {})
      : BaseGameState(stateName), m_journal(journal), m_onInitialize(std::move(onInitialize)) {}
  ~RecordingState() override { Note("deleted"); }

  void Load() override { Note("Load"); }
  void Initialize() override {
    Note("Initialize");
    // An empty std::function throws when called, and most states here are made without an action.
    if (m_onInitialize) m_onInitialize();
  }
  void Update() override { Note("Update"); }
  void Shutdown() override { Note("Shutdown"); }
  void Unload() override { Note("Unload"); }

 private:
  void Note(const std::string& call) { m_journal.push_back(name + "." + call); }
  Journal& m_journal;
  std::function<void()> m_onInitialize;
};

class GameStateManagerTest : public ::testing::Test {
 public:
  std::unique_ptr<RecordingState> State(const std::string& stateName, std::function<void()> onInitialize = {}) {
    return std::make_unique<RecordingState>(stateName, journal, std::move(onInitialize));
  }
  // Enters A and forgets what that took, so a case starts from a running state.
  void StartWithA() {
    states->ChangeState(State("A"));
    states->Update();
    // Removes A.Load, A.Initialize and A.Update, so the expected lists begin with what the case
    // itself causes.
    journal.clear();
  }

  // Declared before the manager and therefore destroyed after it: states deleted along with the
  // manager still write their last entry here.
  Journal journal;
  std::unique_ptr<GameStateManager> states = std::make_unique<GameStateManager>();
};

TEST_F(GameStateManagerTest, SwitchesOnlyAtUpdateInTheOrderOfALifetime) {
  struct Case {
    const char* name;
    std::function<void(GameStateManagerTest&)> act;
    Journal expected;
  };
  // A switch takes the old state through Shutdown, Unload and deletion before the new one gets
  // Load, Initialize and its first Update, all within one Update of the manager.
  const std::vector<Case> cases = {
      {"first state: entered and updated in the same call",
       [](GameStateManagerTest& t) {
         t.states->ChangeState(t.State("A"));
         t.states->Update();
       },
       {"A.Load", "A.Initialize", "A.Update"}},
      {"no pending change: only Update",
       [](GameStateManagerTest& t) {
         t.StartWithA();
         t.states->Update();
       },
       {"A.Update"}},
      {"a null request is ignored",
       [](GameStateManagerTest& t) {
         t.StartWithA();
         t.states->ChangeState(nullptr);
         t.states->Update();
       },
       {"A.Update"}},
      {"two requests in one frame: the later wins, the earlier is never entered",
       [](GameStateManagerTest& t) {
         t.StartWithA();
         t.states->ChangeState(t.State("B"));
         // B is deleted by this second request, ahead of the Update, which is why B.deleted comes
         // before A.Shutdown.
         t.states->ChangeState(t.State("C"));
         t.states->Update();
       },
       {"B.deleted", "A.Shutdown", "A.Unload", "A.deleted", "C.Load", "C.Initialize", "C.Update"}},
      {"an Initialize that requests a change is left in the same call",
       [](GameStateManagerTest& t) {
         t.StartWithA();
         // The action runs inside the manager's Update, while B is being entered. The manager has
         // to look for a pending state again after Initialize, so B is left without an Update and
         // C is entered in the same call.
         t.states->ChangeState(t.State("B", [&t] { t.states->ChangeState(t.State("C")); }));
         t.states->Update();
       },
       {"A.Shutdown", "A.Unload", "A.deleted", "B.Load", "B.Initialize", "B.Shutdown", "B.Unload", "B.deleted",
        "C.Load", "C.Initialize", "C.Update"}},
      {"quit: the current state is left for good",
       [](GameStateManagerTest& t) {
         t.StartWithA();
         t.states->Quit();
         t.states->Update();
       },
       {"A.Shutdown", "A.Unload", "A.deleted"}},
      {"quit with a pending state: it is entered, then left at once, never updated",
       [](GameStateManagerTest& t) {
         t.StartWithA();
         t.states->ChangeState(t.State("B"));
         // Quit does not cancel the request for B: B still gets Load and Initialize, then Shutdown
         // and Unload, so its setup and teardown stay paired.
         t.states->Quit();
         t.states->Update();
       },
       {"A.Shutdown", "A.Unload", "A.deleted", "B.Load", "B.Initialize", "B.Shutdown", "B.Unload", "B.deleted"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    states = std::make_unique<GameStateManager>();  // the previous case's states go here
    // Has to come after the manager is replaced, because deleting the old states adds entries to
    // the journal.
    journal.clear();
    c.act(*this);
    EXPECT_EQ(journal, c.expected);
  }
}

TEST_F(GameStateManagerTest, AfterQuitNothingIsCurrentOrPending) {
  StartWithA();
  states->ChangeState(State("B"));
  states->Quit();
  states->Update();
  EXPECT_EQ(states->GetCurrent(), nullptr);
  EXPECT_EQ(states->GetPending(), nullptr);
  journal.clear();
  states->Update();
  // Another Update after quitting must reach no state, neither A nor B.
  EXPECT_TRUE(journal.empty());
}

TEST_F(GameStateManagerTest, RequestEmptiesTheRenderListAndTheCollisionListsAtOnce) {
  StartWithA();
  // The collision system and the renderer are shared instances, while ship and rock live on this
  // stack; the lists must have let go of them before the test returns.
  CollisionSystem& collisions = CollisionSystem::GetInstance();
  GameObject ship;
  GameObject rock;
  collisions.m_dynamicObjects.push_back(&ship);
  collisions.m_staticObjects.push_back(&rock);
  collisions.m_currentContacts.push_back({&ship, &rock});
  // A contact with a null partner has to be dropped like any other.
  collisions.m_previousContacts.push_back({&ship, nullptr});
  Renderer::GetInstance().renderList.push_back(RenderEntry{});

  // No Update follows, so whatever is empty below was emptied by the request alone.
  states->ChangeState(State("B"));

  // Before the switch: the old state still runs this frame, but nothing of it is drawn or collides any more.
  EXPECT_EQ(states->GetCurrent()->name, "A");
  EXPECT_TRUE(Renderer::GetInstance().renderList.empty());
  EXPECT_TRUE(collisions.m_dynamicObjects.empty());
  EXPECT_TRUE(collisions.m_staticObjects.empty());
  EXPECT_TRUE(collisions.m_currentContacts.empty());
  EXPECT_TRUE(collisions.m_previousContacts.empty());
}

}  // namespace
