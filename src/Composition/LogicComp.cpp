#include "Composition/LogicComp.h"

#include <algorithm>

namespace {
// The entry the running walk stands on, and whether that entry has left the list during its call.
LogicComp::LiveList::iterator* g_walkCursor = nullptr;
bool g_cursorAdvanced = false;
}  // namespace

LogicComp::LiveList& LogicComp::List() {
  static LiveList* list = new LiveList();  // outlives every pool, which is never destroyed
  return *list;
}

LogicComp::LogicComp() {
  LiveList& list = List();
  list.remove(this);
  list.push_back(this);
}

LogicComp::~LogicComp() {
  LiveList& list = List();
  for (auto entry = list.begin(); entry != list.end();) {
    if (*entry != this) {
      ++entry;
      continue;
    }
    // A component destroyed while the walk stands on it: the walk moves on to its successor.
    if (g_walkCursor && *g_walkCursor == entry) {
      *g_walkCursor = std::next(entry);
      g_cursorAdvanced = true;
    }
    entry = list.erase(entry);
  }
}

const LogicComp::LiveList& LogicComp::GetAll() { return List(); }

void LogicComp::UpdateAll() {
  LiveList& list = List();
  LiveList::iterator cursor = list.begin();
  LiveList::iterator* outerCursor = g_walkCursor;
  const bool outerAdvanced = g_cursorAdvanced;
  g_walkCursor = &cursor;
  while (cursor != list.end()) {
    g_cursorAdvanced = false;
    LogicComp* component = *cursor;
    if (component->enabled) component->Update();
    // The successor is read only now, so components appended by the call are reached too.
    if (!g_cursorAdvanced) ++cursor;
  }
  g_walkCursor = outerCursor;
  g_cursorAdvanced = outerAdvanced;
}
