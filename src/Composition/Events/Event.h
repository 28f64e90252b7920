#pragma once

// Base of everything published on the EventManager; the key of an event is its dynamic type.
struct Event {
  virtual ~Event() = default;
};
