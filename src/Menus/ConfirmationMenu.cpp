/*
 * Handles the choice between quitting and returning; quitting first clears the match's ships and
 * cameras, then shares the scene change with returning.
 */
#include "Menus/ConfirmationMenu.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Gameplay/GameManager.h"
#include "Graphics/Renderer.h"
#include "Graphics/Window.h"

void ConfirmationMenu::Initialize() {
  StartButtonMenu(1, 1, {"Quit", "Return"});
  m_backToMain = true;
}

void ConfirmationMenu::Select() {
  if (m_current == 0) {
    // All four names are tried whatever the player count, and absent ships are skipped.
    if (Space* level = Scene::GetInstance().FindSpace("level"))
      for (const char* playerName : {"Player0", "Player1", "Player2", "Player3"})
        if (GameObject* ship = level->FindObjectByName(playerName)) ship->Destroy();
    Renderer& renderer = Renderer::GetInstance();
    // Only the cameras are taken from the renderer; the player records themselves stay in
    // m_players.
    for (const auto& [playerName, record] : GameManager::GetInstance().m_players) {
      renderer.RemoveCamera(record.m_cinematicCamera);
      renderer.RemoveCamera(record.m_followCamera);
    }
    // The main loop ends after this frame.
    if (GLFWwindow* window = Window::GetInstance().GetHandle()) glfwSetWindowShouldClose(window, GLFW_TRUE);
  }
  if (m_current == 0 || m_current == 1) ChangeScene("MainMenu.json");
}
