#pragma once

#include <string>

#include "Core/BaseGameState.h"

// A scene opened for editing: loaded like a Level but with no logic running; F5 saves it and plays it.
class EditorLevel : public BaseGameState {
 public:
  // The name of a new, empty scene, which is never saved.
  static constexpr const char* kNewScene = "None";

  // The editor on that scene file name ("None" for a new scene).
  explicit EditorLevel(std::string sceneName) : BaseGameState(std::move(sceneName)) {}

  // "None" starts an empty scene with one Space "level"; any other name loads "data/scenes/" + name. A
  // scene that does not load is logged and the editor stays open on an empty scene. Then the editor's
  // interface starts.
  void Initialize() override;
  // Removes dead objects; on F5 saves the scene to its file and switches to a Level of it. A scene that
  // failed to load is not saved over its file, and a failed save keeps the editor open. F5 typed while a
  // text field of the interface has the keyboard does nothing.
  void Update() override;
  // Leaves the editor's interface, then destroys every Space of the scene.
  void Shutdown() override;

  // Whether the scene in the editor is the one of the level's file, so that F5 may save it back; the editor
  // sets it when it opens or saves another level file.
  void SetSceneLoaded(bool loaded) { m_loaded = loaded; }

 private:
  // The scene came from its file, so saving it back keeps what the file held.
  bool m_loaded = false;
};
