#pragma once

// A player at the real game in this process: the engine's own start-up and frame loop on its own clock, with
// the keyboard and the pads replaced by a script. Waits count the frame times the game itself counts, so a
// repeat gate is open after a wait of its length however slow the frames are. Needs a display; runs in a
// process of its own (the engine opens and closes its window).

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "Core/Engine.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Graphics/Window.h"
#include "support/ScriptedPads.h"
#include "support/FrameCapture.h"

// A check inside the game's process: the first failure ends it with status 1 and says why.
inline void Require(bool condition, const std::string& what) {
  if (condition) return;
  std::fprintf(stderr, "FAILED: %s\n", what.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

class MenuScript;
// Runs frames until sceneName is the running state, or fails.
void RequireState(MenuScript& script, const std::string& sceneName);

class MenuScript {
 public:
  MenuScript() : m_input(std::make_unique<ScriptedPads>(pads.pads)) { Level::UseInput(&m_input); }
  ~MenuScript() { Level::UseInput(nullptr); }
  MenuScript(const MenuScript&) = delete;
  MenuScript& operator=(const MenuScript&) = delete;

  // One frame of the game, the script's input read at its start.
  void Frame() {
    m_input.Update();
    Engine::RunFrame();
  }
  void Frames(int count) {
    for (int i = 0; i < count && !Engine::ShouldClose(); ++i) Frame();
  }
  // Frames until the game has counted at least seconds of frame time.
  void Wait(double seconds) {
    double waited = 0.0;
    while (waited < seconds && !Engine::ShouldClose()) {
      Frame();
      waited += FrameTimer::GetInstance().dt();
    }
  }

  // A key pressed for one frame, then let go.
  void Tap(int glfwKey) {
    m_input.OnKey(nullptr, glfwKey, 0, GLFW_PRESS, 0);
    Frame();
    m_input.OnKey(nullptr, glfwKey, 0, GLFW_RELEASE, 0);
    Frame();
  }
  // A key held long enough to count as held (the frame after its press), then let go: one step.
  void Step(int glfwKey) {
    m_input.OnKey(nullptr, glfwKey, 0, GLFW_PRESS, 0);
    Frames(2);
    m_input.OnKey(nullptr, glfwKey, 0, GLFW_RELEASE, 0);
    Frame();
  }
  // A pad button pressed for one frame, then let go.
  void PadTap(int pad, PadButton button) {
    pads.Hold(pad, button, true);
    Frame();
    pads.Hold(pad, button, false);
    Frame();
  }
  // Several pads press button in the same frame.
  void PadsTap(int count, PadButton button) {
    for (int pad = 0; pad < count; ++pad) pads.Hold(pad, button, true);
    Frame();
    for (int pad = 0; pad < count; ++pad) pads.Hold(pad, button, false);
    Frame();
  }
  // The stick pushed for one frame: one step.
  void Stick(int pad, PadAxis axis, float value) {
    pads.Push(pad, axis, value);
    Frame();
    pads.Push(pad, axis, 0.0f);
    Frame();
  }

  // The name of the running state, "" when none.
  static std::string State() {
    const BaseGameState* current = GameStateManager::GetInstance().GetCurrent();
    return current ? current->name : "";
  }
  // Runs frames until sceneName is the running state; false when it is not within maxFrames.
  bool WaitFor(const std::string& sceneName, int maxFrames = 30) {
    for (int i = 0; i < maxFrames && State() != sceneName && !Engine::ShouldClose(); ++i) Frame();
    return State() == sceneName;
  }

  // Draws the current frame again and writes it as a PNG under $NAVAL_SCREENSHOT_DIR, when that is set;
  // drawnFirst (when given) draws before the frame, as what the game draws during its update.
  static void Screenshot(const std::string& name, const std::function<void()>& drawnFirst = {}) {
    const char* folder = std::getenv("NAVAL_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    Window::GetInstance().BindSceneTarget();
    glViewport(0, 0, 1920, 1080);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (drawnFirst) drawnFirst();
    Engine::RenderFrame();
    FrameCapture capture(1920, 1080);
    capture.ReadWindow();
    // Half size, as the menu pictures before them.
    if (!capture.WritePng(std::string(folder) + "/" + name + ".png", 2)) std::fprintf(stderr, "no %s picture\n", name.c_str());
  }

  PadSet pads;

 private:
  InputManager m_input;
};

inline void RequireState(MenuScript& script, const std::string& sceneName) {
  Require(script.WaitFor(sceneName), "expected to enter \"" + sceneName + "\", still in \"" + MenuScript::State() + "\"");
}
