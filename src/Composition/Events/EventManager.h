#pragma once

#include <map>
#include <typeindex>
#include <vector>

struct Event;
struct Listener;

// The publish-and-subscribe bus: for each event type, the subscribed listeners in subscription order.
class EventManager {
 public:
  // The bus, made on first use.
  static EventManager& GetInstance();

  // Appends listener to the list of type (twice subscribed: listed twice).
  void Subscribe(Listener* listener, std::type_index type);
  // Takes every entry of listener off the list of type; during a publication the entries are emptied
  // in place, so the walk neither skips nor repeats anyone, and removed afterwards.
  void Unsubscribe(Listener* listener, std::type_index type);
  // Delivers event to every listener of its dynamic type, in order, including those subscribing meanwhile.
  void Publish(const Event& event);

  // The listeners subscribed to type, in order.
  std::vector<Listener*> GetListeners(std::type_index type) const;

 private:
  EventManager() = default;
  void RemoveEmptiedEntries();

  std::map<std::type_index, std::vector<Listener*>> m_listeners;
  int m_publishDepth = 0;
  bool m_hasEmptiedEntries = false;
};
