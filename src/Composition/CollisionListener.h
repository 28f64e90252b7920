#pragma once

#include <map>
#include <memory>
#include <typeindex>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/Events/HandlerFunction.h"
#include "Composition/Events/Listener.h"
#include "Composition/LogicComp.h"

// The component that subscribes to the three collision events and forwards each to every LogicComp of
// its own object. It may be destroyed by the very reaction it is forwarding.
struct CollisionListener : Listener, LogicComp {
  // Makes the three handlers and subscribes to the three collision events.
  CollisionListener();
  // Unsubscribes, then leaves the live-logic list.
  ~CollisionListener() override;

  // Hands event to the handler of its dynamic type; other types are ignored.
  void OnEvent(const Event& event) override;

  // The handlers' reactions: call the matching slot of every LogicComp still on the owner.
  void ForwardCollisionPersisted(const CollisionPersistedEvent& event);
  void ForwardCollisionStarted(const CollisionStartedEvent& event);
  void ForwardCollisionEnded(const CollisionEndedEvent& event);

  // A listener has no set-up, per-frame work or keys of its own.
  void Initialize() override {}
  void Update() override {}
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  // Removes and destroys object's listener, which unsubscribes itself, so its object hears no further
  // contact (not even later ones of the publication under way); false when the object has none.
  static bool RemoveFrom(GameObject& object);

 private:
  std::map<std::type_index, std::unique_ptr<HandlerFunction>> m_handlers;
};
