#pragma once

#include <string>

#include "Composition/INameable.h"

// One state of the program: a scene being played (Level) or edited (EditorLevel). Its name is the scene
// file name under "data/scenes/". The GameStateManager owns it and calls its operations in the order
// Load, Initialize, Update once per frame, Shutdown, Unload.
class BaseGameState : public INameable {
 public:
  ~BaseGameState() override = default;

  // Enters the state (after Load).
  virtual void Initialize() = 0;
  // The state's per-frame step.
  virtual void Update() = 0;
  // Leaves the state (before Unload).
  virtual void Shutdown() = 0;
  // First step of entering; nothing by default.
  virtual void Load() {}
  // Last step of leaving; nothing by default.
  virtual void Unload() {}

 protected:
  explicit BaseGameState(std::string stateName) { name = std::move(stateName); }
};
