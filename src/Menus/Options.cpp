/*
 * Extends the shared button menu with two scene links and a switch that flips the window's vsync
 * flag in place.
 */
#include "Menus/Options.h"

#include <GLFW/glfw3.h>

#include "Graphics/Window.h"

void Options::Initialize() {
  StartButtonMenu(2, 2, {"Audio", "Vsync", "Resolution"});
  m_backToMain = true;
  // Only the off state swaps the mesh here, which relies on the scene giving the button its On
  // mesh.
  if (!Window::GetInstance().vsync) SwapMesh(FindObject("Vsync"), m_vsyncMeshes[1]);
}

void Options::Select() {
  switch (m_current) {
    case 0: ChangeScene("AudioMenu.json"); break;
    case 1: {
      GameObject* button = FindObject("Vsync");
      if (!button) return;
      Window& window = Window::GetInstance();
      window.vsync = !window.vsync;
      // The swap interval belongs to the current context, which only an open window gives.
      if (window.GetHandle()) glfwSwapInterval(window.vsync ? 1 : 0);
      SwapMesh(button, m_vsyncMeshes[window.vsync ? 0 : 1]);
      break;
    }
    case 2: ChangeScene("ResolutionMenu.json"); break;
    default: break;
  }
}
