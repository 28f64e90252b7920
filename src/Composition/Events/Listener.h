#pragma once

struct Event;

// A subscriber of the EventManager.
struct Listener {
  virtual ~Listener() = default;
  // Receives one published event of a subscribed type.
  virtual void OnEvent(const Event& event) = 0;
};
