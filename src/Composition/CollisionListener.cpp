/*
 * Relays collision events from the event bus to the LogicComp components on the listener's own
 * object. The constructor fills a table with one handler per event type and subscribes to the same
 * three types. OnEvent picks the handler by the event's concrete type, the handler calls the
 * matching Forward method, and ForwardToLogic reaches the components. The destructor ends the
 * subscriptions.
 */
#include "Composition/CollisionListener.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "Composition/Events/EventManager.h"
#include "Composition/Events/MemberFunctionHandler.h"
#include "Composition/GameObject.h"

namespace {
const std::type_index kPersisted(typeid(CollisionPersistedEvent));
const std::type_index kStarted(typeid(CollisionStartedEvent));
const std::type_index kEnded(typeid(CollisionEndedEvent));

// Calls slot on every LogicComp of owner, from a copy of its list: the calls may destroy components,
// the forwarding listener included, so only locals are used.
template <typename E>
void ForwardToLogic(GameObject* owner, const E& event, void (LogicComp::*slot)(const E&)) {
  if (!owner) return;
  const std::vector<IComp*> snapshot = owner->components;
  for (IComp* component : snapshot) {
    const auto& current = owner->components;
    // An earlier call may have removed this component, leaving the copied pointer dangling, so it
    // is only compared until the live list confirms it. If A's call removes B from A, B, C, then B
    // is skipped and C is still called. A component added meanwhile is not in the copy and misses
    // this event.
    if (std::find(current.begin(), current.end(), component) == current.end()) continue;
    if (auto* logic = dynamic_cast<LogicComp*>(component)) (logic->*slot)(event);
  }
}
}  // namespace

CollisionListener::CollisionListener() {
  m_handlers.try_emplace(kPersisted, std::make_unique<MemberFunctionHandler<CollisionListener, CollisionPersistedEvent>>(
                                         this, &CollisionListener::ForwardCollisionPersisted));
  m_handlers.try_emplace(kStarted, std::make_unique<MemberFunctionHandler<CollisionListener, CollisionStartedEvent>>(
                                       this, &CollisionListener::ForwardCollisionStarted));
  m_handlers.try_emplace(kEnded, std::make_unique<MemberFunctionHandler<CollisionListener, CollisionEndedEvent>>(
                                     this, &CollisionListener::ForwardCollisionEnded));
  // Subscribing comes after the table is filled, so no event can arrive before its handler exists.
  EventManager& bus = EventManager::GetInstance();
  bus.Subscribe(this, kPersisted);
  bus.Subscribe(this, kStarted);
  bus.Subscribe(this, kEnded);
}

CollisionListener::~CollisionListener() {
  EventManager& bus = EventManager::GetInstance();
  bus.Unsubscribe(this, kPersisted);
  bus.Unsubscribe(this, kStarted);
  bus.Unsubscribe(this, kEnded);
}

bool CollisionListener::RemoveFrom(GameObject& object) {
  CollisionListener* listener = object.GetComponent<CollisionListener>();
  if (!listener) return false;
  object.RemoveComponent(listener);
  return true;
}

void CollisionListener::OnEvent(const Event& event) {
  // typeid on the reference gives the derived type, so a CollisionStartedEvent passed as Event
  // finds the kStarted entry; a type without an entry is ignored.
  const auto handler = m_handlers.find(std::type_index(typeid(event)));
  if (handler != m_handlers.end()) handler->second->Call(event);
}

void CollisionListener::ForwardCollisionPersisted(const CollisionPersistedEvent& event) {
  ForwardToLogic(owner, event, &LogicComp::OnCollisionPersisted);
}

void CollisionListener::ForwardCollisionStarted(const CollisionStartedEvent& event) {
  ForwardToLogic(owner, event, &LogicComp::OnCollisionStarted);
}

void CollisionListener::ForwardCollisionEnded(const CollisionEndedEvent& event) {
  ForwardToLogic(owner, event, &LogicComp::OnCollisionEnded);
}
