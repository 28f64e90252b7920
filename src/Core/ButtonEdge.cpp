/*
 * Turns presses and releases into one state per frame: Record shows a change at once when none is
 * waiting or shown this poll, otherwise queues it for Advance.
 */
#include "Core/ButtonEdge.h"

namespace {
bool IsDown(KeyState state) { return state == KeyState::Pressed || state == KeyState::Held; }
}  // namespace

void ButtonEdge::Record(KeyState change) {
  if (!m_changedThisPoll && m_waitingCount == 0) {
    m_state = change;
    m_changedThisPoll = true;
    return;
  }
  if (IsDown(change) == LatestDown()) return;
  // Waiting changes alternate, so dropping the last one gives the new level: with release, press,
  // release waiting, a press leaves release, press.
  if (m_waitingCount == static_cast<int>(m_waiting.size()))
    --m_waitingCount;  // the new change undoes the last waiting one
  else
    m_waiting[m_waitingCount++] = change;
}

void ButtonEdge::Follow(bool down) {
  if (down != LatestDown()) Record(down ? KeyState::Pressed : KeyState::Released);
}

bool ButtonEdge::LatestDown() const {
  return m_waitingCount > 0 ? IsDown(m_waiting[m_waitingCount - 1]) : IsDown(m_state);
}

void ButtonEdge::Advance() {
  if (!m_changedThisPoll && m_waitingCount > 0) {
    m_state = m_waiting[0];
    for (int i = 1; i < m_waitingCount; ++i) m_waiting[i - 1] = m_waiting[i];
    --m_waitingCount;
  }
  m_changedThisPoll = false;
  // Pressed and Released last one frame; a second Advance without a change turns them into Held
  // and Up.
  if (m_state == KeyState::Pressed && m_previous == KeyState::Pressed)
    m_state = KeyState::Held;
  else if (m_state == KeyState::Released && m_previous == KeyState::Released)
    m_state = KeyState::Up;
  m_previous = m_state;
}
