#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Core/EditorLevel.h"
#include "Core/Engine.h"
#include "Core/GameStateManager.h"
#include "Editor/ImGuiLayer.h"
#include "support/GraphicsDriverPin.h"

// The real program started in this process (a child of the test's) with the editor open on the scene file
// "data/scenes/<sceneName>", keeping no interface layout file, after its first frame.
inline void StartTheEditorOn(const std::string& sceneName) {
  PinGraphicsDriver();
  Engine::Startup();
  ImGuiLayer::GetInstance().iniFile = nullptr;
  GameStateManager::GetInstance().ChangeState(std::make_unique<EditorLevel>(sceneName));
  Engine::RunFrame();
}

// Where the screenshot fileName goes: the gallery folder NAVAL_SCREENSHOTS names, else a temporary file named
// after the test's own process, which the drawing process (its child) finds through its parent's id.
inline std::string ScreenshotPath(pid_t testProcess, const std::string& fileName) {
  const char* gallery = std::getenv("NAVAL_SCREENSHOTS");
  if (gallery) return std::string(gallery) + "/" + fileName;
  return (std::filesystem::temp_directory_path() / (std::to_string(testProcess) + "-" + fileName)).string();
}
