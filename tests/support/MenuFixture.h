#pragma once

// Menus in a scratch scene folder, with the keyboard and pads under the test's control and the menus' clock
// stepping by hand. Puts the match flags, players, viewports and ship choices back as a fresh game has them.

#include <GLFW/glfw3.h>

#include <memory>
#include <string>
#include <vector>

#include "Composition/Transform.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/PlayerBoatChoices.h"
#include "Graphics/Window.h"
#include "Menus/GameMenus.h"
#include "support/SceneFolderFixture.h"
#include "support/ScriptedPads.h"
#include "support/SteppedFrames.h"

class MenuTest : public SceneFolderTest {
 protected:
  void SetUp() override {
    SceneFolderTest::SetUp();
    // The menus' default cameras, as the game makes them at start-up.
    GameManager::GetInstance().CreateCameras();
    Level::UseInput(&m_input);
  }
  void TearDown() override {
    Level::UseInput(nullptr);
    GameManager& match = GameManager::GetInstance();
    match.ClearPlayers();
    match.m_numPlayers = 1;
    match.m_inMenus = match.m_introPlaying = match.m_cinematic = match.m_matchOver = false;
    match.m_localGame = true;
    match.m_networkRole = 0;
    match.m_lobbyConfirmed.fill(false);
    match.CreateCameras();
    match.PlayMenuMusic();
    Window::GetInstance().SetupViewports(1);
    PlayerBoatChoices::GetInstance() = PlayerBoatChoices{};
    SceneFolderTest::TearDown();
  }

  // A button-like object in space: a Transform at rest (90 degrees about x).
  GameObject* MakeButton(Space* space, const std::string& objectName) {
    GameObject* button = MakeObject(objectName, space);
    Attach<Transform>(button, "Transform")->rotation = {90.0f, 0.0f, 0.0f};
    return button;
  }
  // A "level" Space holding the named buttons and the menu component of typeName, initialised.
  template <typename Menu>
  Menu* MakeMenu(const std::string& typeName, const std::vector<std::string>& buttons = {}) {
    Space* space = MakeSpace("level");
    for (const std::string& name : buttons) MakeButton(space, name);
    auto* menu = Attach<Menu>(MakeObject("Menucontroller", space), typeName);
    menu->Initialize();
    return menu;
  }

  // The next frame's input edges, after dt seconds of menu time.
  void Advance(double dt = 1.0 / 60.0) {
    m_frames.Set(static_cast<float>(dt));
    m_input.Update();
  }
  // Frames of the given component's update, each after Advance.
  template <typename Menu>
  void Run(Menu& menu, int frames, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) {
      Advance(dt);
      menu.Update();
    }
  }
  // Opens a menu's repeat gate: its timer at its delay.
  static void OpenGate(GameMenus& menu) { menu.m_repeatTimer = menu.m_repeatDelay; }

  void Press(int glfwKey) { m_input.OnKey(nullptr, glfwKey, 0, GLFW_PRESS, 0); }
  void Release(int glfwKey) { m_input.OnKey(nullptr, glfwKey, 0, GLFW_RELEASE, 0); }
  // A key that went down an earlier frame: held from the next Advance on.
  void Hold(int glfwKey) {
    Press(glfwKey);
    m_input.Update();
  }

  // The scene the menus asked for, "" when none.
  static std::string Requested() { return Pending() ? Pending()->name : ""; }

  PadSet m_pads;
  InputManager m_input{std::make_unique<ScriptedPads>(m_pads.pads)};

 private:
  SteppedFrames m_frames{1.0f / 60.0f};
};
