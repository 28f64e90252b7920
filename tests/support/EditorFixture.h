#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Core/EditorLevel.h"
#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Editor/Editor.h"
#include "Editor/ImGuiLayer.h"
#include "Graphics/DebugDraw.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/Renderer.h"
#include "Model/Model.h"
#include "Physics/BoundingVolume.h"
#include "Resources/ResourceMgr.h"
#include "GlContext.h"
#include "ImGuiDriver.h"
#include "SceneFolderFixture.h"
#include "ShippedImporters.h"

// The level editor in a scratch data folder, on a headless interface context (no back ends) at 1920 by 1080,
// with an editor camera at (0, 0, 20) looking along -z and the game's meshes. Frame() runs what the main loop
// runs of a frame outside drawing: the state update, then the editor's frame while editing. Needs a GL
// context, which the models' meshes are uploaded to.
class EditorTest : public SceneFolderTest {
 protected:
  void SetUp() override {
    const std::filesystem::path repository = std::filesystem::current_path();
    SceneFolderTest::SetUp();
    if (!GlContext::Acquire()) GTEST_SKIP() << "no display with an OpenGL 4.4 core context";
    std::filesystem::create_directories("data");
    std::filesystem::create_directory_symlink(repository / "data/meshes", "data/meshes");
    m_repository = repository;
    RegisterShippedImporters();
    // Volumes are fitted to the models' meshes, as the engine's registration sets it up.
    SetMeshPositionsSource(&Model::MeshPositionsOf);
    ImGuiLayer& layer = ImGuiLayer::GetInstance();
    layer.iniFile = nullptr;
    layer.AttachHeadless(1920.0f, 1080.0f);
    std::vector<std::shared_ptr<Camera>>& cameras = Renderer::GetInstance().cameras;
    m_savedCameras = cameras;
    cameras.insert(cameras.begin(), std::make_shared<EditorCamera>(glm::vec3(0.0f, 0.0f, 20.0f),
                                                                  glm::vec3(0.0f, 0.0f, -1.0f), 80.0f, 0.1f, 1000.0f));
  }

  void TearDown() override {
    Editor& editor = Editor::GetInstance();
    editor.Shutdown();
    editor.m_message.clear();
    for (bool* flag : {&editor.m_createSpaceOpen, &editor.m_createObjectOpen, &editor.m_saveLevelAsOpen,
                       &editor.m_renameOpen, &editor.m_componentListOpen, &editor.m_saveArchetypeOpen,
                       &editor.m_createChildOpen, &editor.m_deleteLevelOpen, &editor.m_deleteSpaceOpen,
                       &editor.m_loadResourceOpen, &editor.m_preloadOpen})
      *flag = false;
    editor.m_componentEditMode = true;
    editor.m_volumeEditMode = false;
    editor.m_nameBuffer[0] = '\0';
    ReleaseKeys();
    // The editor queues the edited object's volumes every frame; nothing draws them here.
    DebugDraw::GetInstance().Clear();
    SceneFolderTest::TearDown();
    ImGuiLayer::GetInstance().Detach();
    ImGuiLayer::GetInstance().iniFile = "imgui.ini";
    Renderer::GetInstance().cameras = m_savedCameras;
  }

  // The main loop's frame without the drawing.
  static void Frame() {
    InputManager::GetInstance().UpdateKeyStates();
    GameStateManager& states = GameStateManager::GetInstance();
    states.Update();
    if (states.CurrentIs<EditorLevel>()) Editor::GetInstance().Update();
  }
  // Enters the editor on the scene file "data/scenes/<sceneName>".
  static void EnterEditor(const std::string& sceneName) {
    GameStateManager::GetInstance().ChangeState(std::make_unique<EditorLevel>(sceneName));
    Frame();
  }
  // Copies a file of tests/Editor/data into the scratch data folder as relative.
  void CopyFixture(const std::string& fixtureName, const std::string& relative) {
    std::filesystem::create_directories(std::filesystem::path(relative).parent_path());
    std::filesystem::copy_file(m_repository / "tests/Editor/data" / fixtureName, relative,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Writes text into the file at a path relative to the scratch folder, making its folders.
  static void WriteFile(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(relative).parent_path());
    std::ofstream(relative, std::ios::binary) << text;
  }
  std::string FixturePath(const std::string& fixtureName) const {
    return (m_repository / "tests/Editor/data" / fixtureName).string();
  }
  // Key presses as the window reports them, read by the next frame.
  static void Press(int glfwKey) { InputManager::GetInstance().OnKey(nullptr, glfwKey, 0, GLFW_PRESS, 0); }
  static void Release(int glfwKey) { InputManager::GetInstance().OnKey(nullptr, glfwKey, 0, GLFW_RELEASE, 0); }
  // Left Ctrl held, then key pressed with it, over two frames; both released afterwards.
  static void PressWithCtrl(int glfwKey) {
    Press(GLFW_KEY_LEFT_CONTROL);
    Frame();
    Press(glfwKey);
    Frame();
    Release(glfwKey);
    Release(GLFW_KEY_LEFT_CONTROL);
    Frame();
  }
  static void ReleaseKeys() {
    for (int key : {GLFW_KEY_LEFT_CONTROL, GLFW_KEY_C, GLFW_KEY_V, GLFW_KEY_S, GLFW_KEY_DELETE, GLFW_KEY_1,
                    GLFW_KEY_2, GLFW_KEY_3, GLFW_KEY_F5})
      Release(key);
    InputManager::GetInstance().UpdateKeyStates();
    InputManager::GetInstance().UpdateKeyStates();
  }

  Editor& editor = Editor::GetInstance();
  ImGuiDriver driver{[] { Frame(); }};
  std::filesystem::path m_repository;

 private:
  std::vector<std::shared_ptr<Camera>> m_savedCameras;
};
