// The editor over a level with its windows, drawn by the real program through the interface's back ends:
// the picture is checked here and kept under the folder NAVAL_SCREENSHOTS names (docs/screenshots for the
// repository's gallery), else in a temporary file that goes afterwards.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Core/EditorLevel.h"
#include "Core/Engine.h"
#include "Core/GameStateManager.h"
#include "Editor/Editor.h"
#include "Editor/ImGuiLayer.h"
#include "Physics/OBBVolume.h"
#include "support/FrameCapture.h"
#include "support/EditorScreenshot.h"

namespace {
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The program started, the main menu's scene opened in the editor with an object chosen, one frame read
// back before the swap and written as a PNG to path; the process then ends with status 0 (2 when boxes do
// not turn on every axis in the editor, 1 when the picture cannot be written).
void DrawTheEditorOverTheMainMenuScene(const std::string& path) {
  StartTheEditorOn("MainMenu.json");
  Editor& editor = Editor::GetInstance();
  Space* space = Scene::GetInstance().spaces.front();
  // While editing, boxes turn on every axis (in play only about y): the program tells the objects so.
  GameObject probe;
  auto box = std::make_shared<OBBVolume>();
  probe.boundingVolumes.push_back({false, SOLID, box});
  probe.RotateBoundingVolumes(glm::vec3(10.0f, 20.0f, 30.0f));
  probe.boundingVolumes.clear();
  if (box->rotation != glm::vec3(10.0f, 20.0f, 30.0f)) std::exit(2);
  editor.m_listSpace = space;
  for (GameObject* object : space->objects)
    if (object->boundingVolumes.empty() && !object->components.empty()) {
      editor.ClickObject(object, false);
      break;
    }
  editor.m_showResourcesInfo = true;
  // The chosen object's panel and the first Space's list open, as clicks would leave them.
  for (int frame = 0; frame < 3; ++frame) {
    if (ImGuiWindow* panel = ImGui::FindWindowByName("Object edit menu"))
      panel->StateStorage.SetInt(panel->GetID(editor.m_editedObject->name.c_str()), 1);
    if (ImGuiWindow* list = ImGui::FindWindowByName("Game object list")) {
      const ImGuiID scope = ImHashData(&space, sizeof(space), list->ID);
      list->StateStorage.SetInt(ImHashStr(space->name.c_str(), 0, scope), 1);
    }
    Engine::RunFrame();
  }
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Engine::RenderFrame();
  editor.Update();
  FrameCapture capture(kWidth, kHeight);
  capture.ReadWindow();
  const bool written = capture.WritePng(path);
  Engine::Shutdown();
  std::exit(written ? 0 : 1);
}

TEST(EditorScreenshot, TheEditorDrawsItsWindowsOverTheLevel) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const std::string path = ScreenshotPath(::getpid(), "editor.png");
  // In a process of its own: the program opens its own window and leaves its singletons behind.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(DrawTheEditorOverTheMainMenuScene(ScreenshotPath(::getppid(), "editor.png")),
              ::testing::ExitedWithCode(0), "");

  int width = 0, height = 0, channels = 0;
  stbi_set_flip_vertically_on_load(false);
  unsigned char* image = stbi_load(path.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(image, nullptr) << path;
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  // The classic style's window backgrounds are dark and nearly grey; the level shows through elsewhere.
  const auto at = [&](int x, int y) { return image + (static_cast<size_t>(y) * kWidth + x) * 4; };
  const unsigned char* list = at(240, 300);          // inside the "Game object list"
  const unsigned char* panel = at(1680, 400);        // inside the "Object edit menu"
  const unsigned char* level = at(960, 540);         // the scene between the windows
  for (const unsigned char* window : {list, panel}) {
    EXPECT_LT(window[0], 90);
    EXPECT_LT(std::abs(window[0] - window[2]), 40);
  }
  EXPECT_NE(std::vector<unsigned char>(level, level + 3), std::vector<unsigned char>(list, list + 3));
  stbi_image_free(image);
  if (!std::getenv("NAVAL_SCREENSHOTS")) std::filesystem::remove(path);
}
}  // namespace
