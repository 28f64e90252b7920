#pragma once

#include "Composition/Events/Event.h"

class GameObject;

// The three collision events. A is the object receiving the event (the reacting side); B is the other
// object, null for a static shape that belongs to no object (the sea). A pair is published as (A, B)
// and again as (B, A).

// Two volumes started touching this frame.
struct CollisionStartedEvent : Event {
  CollisionStartedEvent(GameObject* a, GameObject* b) : A(a), B(b) {}
  GameObject* A;
  GameObject* B;
};

// Two volumes that touched last frame still touch.
struct CollisionPersistedEvent : Event {
  CollisionPersistedEvent(GameObject* a, GameObject* b) : A(a), B(b) {}
  GameObject* A;
  GameObject* B;
};

// Two volumes that touched last frame no longer touch.
struct CollisionEndedEvent : Event {
  CollisionEndedEvent(GameObject* a, GameObject* b) : A(a), B(b) {}
  GameObject* A;
  GameObject* B;
};
