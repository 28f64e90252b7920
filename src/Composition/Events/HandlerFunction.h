#pragma once

struct Event;

// A typed reaction to an event.
struct HandlerFunction {
  virtual ~HandlerFunction() = default;
  // Runs the reaction; the event is of the type the handler was made for.
  virtual void Call(const Event& event) = 0;
};
