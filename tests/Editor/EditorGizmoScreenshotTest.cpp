// The gizmo on a ship of the main menu's scene, drawn by the real program through the interface's back ends:
// the picture is checked where the gizmo's x arrow is and kept under the folder NAVAL_SCREENSHOTS names
// (docs/screenshots for the repository's gallery), else in a temporary file that goes afterwards.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/Engine.h"
#include "Editor/Editor.h"
#include "Editor/Gizmo.h"
#include "Editor/ScreenProjection.h"
#include "Graphics/EditorCamera.h"
#include "support/FrameCapture.h"
#include "support/EditorScreenshot.h"

namespace {
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The program started, the main menu's scene opened in the editor, the Galleon made the edited object and
// the editor camera put in front of it; one frame is read back before the swap and written as a PNG to path.
// The process ends with 0, with 2 when the gizmo's x arrow is not red where it should be, with 1 when the
// file was not written.
void DrawTheGizmoOnAShip(const std::string& path) {
  StartTheEditorOn("MainMenu.json");
  Editor& editor = Editor::GetInstance();
  GameObject* ship = Scene::GetInstance().spaces.front()->FindObjectByName("Galleon");
  if (!ship) std::exit(3);
  editor.ClickObject(ship, false);
  editor.m_gizmoOperation = 0;
  const glm::vec3 shipPosition = ship->GetComponent<Transform>()->position;
  EditorCamera& camera = *EditorCamera::Find();
  camera.position = shipPosition + glm::vec3(-22.0f, 12.0f, 30.0f);
  camera.front = glm::normalize(shipPosition + glm::vec3(0.0f, 3.0f, 0.0f) - camera.position);
  for (int frame = 0; frame < 3; ++frame) Engine::RunFrame();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Engine::RenderFrame();
  editor.Update();
  FrameCapture capture(kWidth, kHeight);
  capture.ReadWindow();
  const bool written = capture.WritePng(path);

  const ScreenProjection view(camera.view, camera.projection, {0.0f, 0.0f}, {kWidth, kHeight});
  const Transform& transform = *ship->GetComponent<Transform>();
  const glm::vec3 xAxis = glm::normalize(glm::vec3(transform.GetRotationMatrix()[0]));
  const float length = Gizmo::kHandleFraction * kHeight / view.PixelsPerUnitAt(shipPosition);
  const glm::vec2 onArrow = *view.ToPixel(shipPosition + xAxis * 0.6f * length);
  const auto pixel = capture.Pixel(static_cast<int>(onArrow.x), kHeight - 1 - static_cast<int>(onArrow.y));
  const bool red = pixel[0] > 180 && pixel[1] < 120 && pixel[2] < 120;
  Engine::Shutdown();
  std::exit(!written ? 1 : red ? 0 : 2);
}

TEST(EditorGizmoScreenshot, TheGizmoIsDrawnOnTheEditedShip) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const std::string path = ScreenshotPath(::getpid(), "editor_gizmo.png");
  // In a process of its own: the program opens its own window and leaves its singletons behind.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(DrawTheGizmoOnAShip(ScreenshotPath(::getppid(), "editor_gizmo.png")), ::testing::ExitedWithCode(0),
              "");
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  if (!std::getenv("NAVAL_SCREENSHOTS")) std::filesystem::remove(path);
}
}  // namespace
