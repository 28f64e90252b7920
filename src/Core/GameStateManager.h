#pragma once

#include <memory>

#include "Core/BaseGameState.h"

// Holds the running game state and at most one pending one, and switches between them at one fixed point
// of the frame (the start of Update), so that a state never ends while its own code runs.
class GameStateManager {
 public:
  // The program's state manager, made on first use and kept until exit.
  static GameStateManager& GetInstance();

  GameStateManager() = default;
  // Leaves nothing behind: a current or pending state still held is deleted without being shut down.
  ~GameStateManager() = default;
  GameStateManager(const GameStateManager&) = delete;
  GameStateManager& operator=(const GameStateManager&) = delete;

  // Requests a switch to state at the next Update; null is ignored. A later request in the same frame
  // replaces the earlier one, which is deleted without ever being entered. The render list and the
  // collision lists are emptied at once, so the old scene stops drawing and colliding this frame.
  void ChangeState(std::unique_ptr<BaseGameState> state);
  // Carries out pending switches (the old state: Shutdown, Unload, deleted; the new: Load, Initialize),
  // again while an Initialize requests another, then runs the current state's Update in the same call.
  // After Quit the current state is shut down, unloaded and deleted instead of updated.
  void Update();
  // Makes the next Update the last: it leaves the current state for good.
  void Quit() { m_quit = true; }

  // The running state, null before the first switch and after quitting.
  BaseGameState* GetCurrent() const { return m_current.get(); }
  // The requested state not yet entered, null when none.
  BaseGameState* GetPending() const { return m_next.get(); }
  // True when the running state is of type T.
  template <typename T>
  bool CurrentIs() const {
    return dynamic_cast<const T*>(m_current.get()) != nullptr;
  }

 private:
  // Shuts down, unloads and deletes the current state.
  void LeaveCurrent();

  std::unique_ptr<BaseGameState> m_current;
  std::unique_ptr<BaseGameState> m_next;
  bool m_quit = false;
};
