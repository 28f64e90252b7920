#pragma once

#include <list>

#include "Composition/IComp.h"

struct CollisionStartedEvent;
struct CollisionPersistedEvent;
struct CollisionEndedEvent;

// A component with per-frame logic and collision reactions. Every live one is in one process-wide
// list in construction order, which drives the per-frame update.
class LogicComp : public IComp {
 public:
  using LiveList = std::list<LogicComp*>;

  // Joins the end of the live-logic list.
  LogicComp();
  // Leaves the live-logic list at once.
  ~LogicComp() override;
  LogicComp(const LogicComp&) = delete;
  LogicComp& operator=(const LogicComp&) = delete;

  void Initialize() override = 0;
  // The per-frame step; the frame time comes from the frame timer.
  virtual void Update() = 0;
  // Collision reactions, forwarded by the owner's CollisionListener; a reaction acts only when the
  // event's A is its own owner.
  virtual void OnCollisionPersisted(const CollisionPersistedEvent&) {}
  virtual void OnCollisionStarted(const CollisionStartedEvent&) {}
  virtual void OnCollisionEnded(const CollisionEndedEvent&) {}

  // Every live logic component, in construction order.
  static const LiveList& GetAll();

  // The frame's logic walk: Update of every enabled component in list order. Components created during
  // the walk are reached after the older ones; a component destroyed during it is not visited again.
  static void UpdateAll();

 private:
  static LiveList& List();
};
