/*
 * Checks how a published collision event travels: the event manager calls the subscribed listener
 * components in order, and a listener passes the event on to the logic components of its own
 * object. The reactions write to a shared log, whose exact order the tests compare. Several tests
 * change the subscriptions from inside a reaction, so the manager and the listener must both cope
 * with changes in the middle of a publication.
 */
#include "Composition/CollisionListener.h"

#include <gtest/gtest.h>

#include "Composition/Events/EventManager.h"
#include "support/ObjectModelFixture.h"

namespace {
// Publishes a contact the way the collision pass does: a pair twice, mirrored.
void PublishPair(GameObject* first, GameObject* second) {
  EventManager::GetInstance().Publish(CollisionStartedEvent(first, second));
  EventManager::GetInstance().Publish(CollisionStartedEvent(second, first));
}
}  // namespace

class CollisionListenerTest : public ObjectModelTest {
 protected:
  // An object with a listener and one reacting component that logs "<object>:<A>-<B>" per call and
  // counts the calls where A is its own owner.
  GameObject* MakeReactingObject(const std::string& objectName, bool listenerFirst = true) {
    GameObject* object = MakeObject(objectName, m_level);
    // The order of attaching must not matter: the listener has to find logic components added
    // before it as well as after.
    if (listenerFirst) Attach<CollisionListener>(object, "CollisionListener");
    auto* reaction = Attach<ScriptedLogic>(object, "ScriptedLogic");
    reaction->onStarted = [this](ScriptedLogic& self, const CollisionStartedEvent& event) {
      m_log.push_back(self.owner->name + ":" + event.A->name + "-" + (event.B ? event.B->name : "none"));
      // Guards against acting twice, since a pair arrives in both orientations and the object is A
      // in just one of them.
      if (event.A == self.owner) m_acted[self.owner->name] += 1;
    };
    if (!listenerFirst) Attach<CollisionListener>(object, "CollisionListener");
    return object;
  }

  Space* m_level = MakeSpace();
  std::vector<std::string> m_log;
  std::map<std::string, int> m_acted;
};

TEST_F(CollisionListenerTest, PairIsDeliveredBothWaysAndOnlyTheASideActs) {
  GameObject* ship = MakeReactingObject("ship");
  GameObject* rock = MakeReactingObject("rock", false);
  PublishPair(ship, rock);
  // The first event, with ship as A, goes to both listeners in subscription order before the
  // mirrored one is published, and neither listener filters by its owner.
  EXPECT_EQ(m_log, (std::vector<std::string>{"ship:ship-rock", "rock:ship-rock", "ship:rock-ship", "rock:rock-ship"}));
  EXPECT_EQ(m_acted, (std::map<std::string, int>{{"ship", 1}, {"rock", 1}}));
}

TEST_F(CollisionListenerTest, SeaContactArrivesOnceWithNoB) {
  GameObject* ship = MakeReactingObject("ship");
  EventManager::GetInstance().Publish(CollisionStartedEvent(ship, nullptr));
  // A null B is a valid event, so a reaction must test it before use, as the logger does.
  EXPECT_EQ(m_log, std::vector<std::string>{"ship:ship-none"});
}

TEST_F(CollisionListenerTest, ListenerWithoutLogicComponentsReceivesQuietly) {
  GameObject* buoy = MakeObject("buoy", m_level);
  Attach<CollisionListener>(buoy, "CollisionListener");
  EventManager::GetInstance().Publish(CollisionStartedEvent(buoy, nullptr));
  SUCCEED();
}

TEST_F(CollisionListenerTest, ReactionThatDestroysItsOwnListener) {
  // The cannon ball removes its listener from inside the reaction the listener is forwarding; the
  // ball's later component still gets this event, the rock's listener after it still receives it.
  GameObject* ball = MakeObject("ball", m_level);
  auto* listener = Attach<CollisionListener>(ball, "CollisionListener");
  auto* bullet = Attach<ScriptedLogic>(ball, "ScriptedLogic");
  bullet->onStarted = [this](ScriptedLogic& self, const CollisionStartedEvent&) {
    m_log.push_back("bullet");
    // Frees the listener while its own forwarding call is still running; that call must not touch
    // the listener's members afterwards.
    self.owner->RemoveComponent(self.owner->GetComponent<CollisionListener>());
  };
  auto* trail = Attach<OtherScriptedLogic>(ball, "OtherScriptedLogic");
  trail->onStarted = [this](ScriptedLogic&, const CollisionStartedEvent&) { m_log.push_back("trail"); };
  GameObject* rock = MakeReactingObject("rock");

  EventManager::GetInstance().Publish(CollisionStartedEvent(ball, rock));
  // With the ball's entry gone, the rock's moves up a place; a plain indexed walk would step past
  // it, which is why its line matters here.
  EXPECT_EQ(m_log, (std::vector<std::string>{"bullet", "trail", "rock:ball-rock"}));
  EXPECT_EQ(ball->GetComponent<CollisionListener>(), nullptr);
  const auto listeners = EventManager::GetInstance().GetListeners(typeid(CollisionStartedEvent));
  EXPECT_EQ(std::count(listeners.begin(), listeners.end(), static_cast<Listener*>(listener)), 0);

  m_log.clear();
  EventManager::GetInstance().Publish(CollisionStartedEvent(ball, rock));
  EXPECT_EQ(m_log, std::vector<std::string>{"rock:ball-rock"}) << "the ball hears nothing more";
}

TEST_F(CollisionListenerTest, ListenerUnsubscribedByAnEarlierOneDuringPublication) {
  GameObject* first = MakeReactingObject("first");
  GameObject* second = MakeReactingObject("second");
  GameObject* third = MakeReactingObject("third");
  first->GetComponent<ScriptedLogic>()->onStarted = [&](ScriptedLogic&, const CollisionStartedEvent&) {
    m_log.push_back("first");
    // Second has not had its turn yet, so it must drop out of this publication, while third,
    // behind it, still gets the event.
    second->RemoveComponent(second->GetComponent<CollisionListener>());
  };
  EventManager::GetInstance().Publish(CollisionStartedEvent(first, nullptr));
  EXPECT_EQ(m_log, (std::vector<std::string>{"first", "third:first-none"}));
  (void)third;
}

TEST_F(CollisionListenerTest, ListenerSubscribedDuringPublicationHearsTheSameEvent) {
  GameObject* first = MakeReactingObject("first");
  first->GetComponent<ScriptedLogic>()->onStarted = [&](ScriptedLogic&, const CollisionStartedEvent&) {
    m_log.push_back("first");
    if (!m_level->FindObjectByName("late")) MakeReactingObject("late");
  };
  EventManager::GetInstance().Publish(CollisionStartedEvent(first, nullptr));
  // The new listener joins behind the running one, so the walk has to notice the growth; an end
  // fixed at the start would miss it.
  EXPECT_EQ(m_log, (std::vector<std::string>{"first", "late:first-none"}));
}

TEST_F(CollisionListenerTest, EventsOfOtherKindsAreNotForwardedAsStarted) {
  GameObject* ship = MakeReactingObject("ship");
  EventManager::GetInstance().Publish(CollisionEndedEvent(ship, nullptr));
  EventManager::GetInstance().Publish(CollisionPersistedEvent(ship, nullptr));
  // The log is filled from onStarted alone, so an empty one shows that neither kind was passed on
  // as a start.
  EXPECT_TRUE(m_log.empty());
}
