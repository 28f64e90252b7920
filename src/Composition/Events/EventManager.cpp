/*
 * Keeps one listener list per event type and calls its entries in turn on publication. Reactions
 * may subscribe, unsubscribe or publish again while a list is being walked. A depth counter shared
 * by all types therefore delays shrinking the lists until the outermost publication has ended.
 */
#include "Composition/Events/EventManager.h"

#include <algorithm>
#include <typeinfo>

#include "Composition/Events/Event.h"
#include "Composition/Events/Listener.h"

EventManager& EventManager::GetInstance() {
  // Never deleted, so listeners destroyed during program exit can still unsubscribe.
  static EventManager* instance = new EventManager();
  return *instance;
}

void EventManager::Subscribe(Listener* listener, std::type_index type) { m_listeners[type].push_back(listener); }

void EventManager::Unsubscribe(Listener* listener, std::type_index type) {
  const auto found = m_listeners.find(type);
  if (found == m_listeners.end()) return;
  auto& list = found->second;
  // With [A, B, C], erasing A while B reacts would move C to index 1, and the walk, going on to
  // index 2, would miss it; emptying gives [null, B, C].
  if (m_publishDepth > 0) {
    for (Listener*& entry : list) {
      if (entry != listener) continue;
      entry = nullptr;
      m_hasEmptiedEntries = true;
    }
    return;
  }
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void EventManager::Publish(const Event& event) {
  const auto found = m_listeners.find(std::type_index(typeid(event)));
  if (found == m_listeners.end()) return;
  std::vector<Listener*>& list = found->second;  // map nodes stay put while the map grows

  m_publishDepth += 1;
  // Indexed, with the size read again each pass, because a subscribing reaction can reallocate the
  // vector.
  for (size_t i = 0; i < list.size(); ++i)
    if (Listener* listener = list[i]) listener->OnEvent(event);
  m_publishDepth -= 1;

  if (m_publishDepth == 0 && m_hasEmptiedEntries) RemoveEmptiedEntries();
}

std::vector<Listener*> EventManager::GetListeners(std::type_index type) const {
  const auto found = m_listeners.find(type);
  if (found == m_listeners.end()) return {};
  std::vector<Listener*> listeners;
  for (Listener* entry : found->second)
    if (entry) listeners.push_back(entry);
  return listeners;
}

void EventManager::RemoveEmptiedEntries() {
  for (auto& [type, list] : m_listeners) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  m_hasEmptiedEntries = false;
}
