#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Composition/Transform.h"
#include "Graphics/Camera.h"
#include "Graphics/MatchPlayers.h"
#include "Graphics/Renderer.h"
#include "Graphics/Window.h"
#include "Model/Model.h"
#include "Resources/ResourceMgr.h"
#include "ShippedImporters.h"
#include "support/ObjectModelFixture.h"

// The game's own window (1920 by 1080, drawn 4x multisampled) with the Renderer started as the program starts it: the
// editor camera, every shader of src/Shaders/ and the fog texture. Made once per test process and current
// during each test; skipped without a display. Objects and match records are cleared after each test.
class RendererTest : public ObjectModelTest {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    m_previousContext = glfwGetCurrentContext();
    Window& window = Window::GetInstance();
    if (!window.GetHandle()) Renderer::GetInstance().Initialize();
    ASSERT_NE(window.GetHandle(), nullptr);
    glfwMakeContextCurrent(window.GetHandle());
    RegisterShippedImporters();
    window.SetupViewports(1);
    m_cameraCount = Renderer::GetInstance().cameras.size();
  }

  void TearDown() override {
    ObjectModelTest::TearDown();
    Renderer& renderer = Renderer::GetInstance();
    if (renderer.cameras.size() > m_cameraCount) renderer.cameras.resize(m_cameraCount);
    MatchPlayers::Current() = MatchPlayers{};
    if (m_previousContext) glfwMakeContextCurrent(m_previousContext);
  }

  // An object in a fresh Space with a Transform at position and scale, and a Model of mesh drawn filled with
  // program in colour.
  Model* MakeModel(const std::string& name, const std::string& mesh, const std::string& program,
                   const glm::vec4& colour, const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f)) {
    if (!m_space) m_space = MakeSpace();
    GameObject* object = MakeObject(name, m_space);
    auto* transform = Attach<Transform>(object, "Transform");
    transform->position = position;
    transform->scale = scale;
    auto* model = Attach<Model>(object, "Model");
    model->SetMesh(mesh, FilledSettings(program, colour));
    return model;
  }

  // Settings that draw both faces of counter-clockwise triangles filled, with program in colour.
  static RenderSettings FilledSettings(const std::string& program, const glm::vec4& colour) {
    RenderSettings settings;
    settings.shaderName = program;
    settings.faceRenderMode = GL_FRONT_AND_BACK;
    settings.triangleRenderOrder = GL_CCW;
    settings.fillmode = GL_FILL;
    settings.colour = colour;
    return settings;
  }

  // A camera at position looking at target, listed with the Renderer so that frames update it.
  std::shared_ptr<Camera> MakeCamera(const glm::vec3& position, const glm::vec3& target) {
    auto camera = std::make_shared<Camera>(position, target - position, 60.0f, 0.1f, 1000.0f);
    Renderer::GetInstance().cameras.push_back(camera);
    return camera;
  }

  // The window pixel where world lands in camera's view over viewport.
  static std::array<int, 2> PixelOf(const Camera& camera, const glm::vec3& world, const Viewport& viewport) {
    const glm::vec4 clip = camera.projection * camera.view * glm::vec4(world, 1.0f);
    const float x = clip.x / clip.w * 0.5f + 0.5f;
    const float y = clip.y / clip.w * 0.5f + 0.5f;
    return {viewport.x + static_cast<int>(x * static_cast<float>(viewport.width)),
            viewport.y + static_cast<int>(y * static_cast<float>(viewport.height))};
  }

  // Starts a frame in the window's scene target, cleared to colour.
  static void ClearWindow(float r, float g, float b) {
    Window::GetInstance().BindSceneTarget();
    glViewport(0, 0, 1920, 1080);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  Space* m_space = nullptr;
  size_t m_cameraCount = 0;
  GLFWwindow* m_previousContext = nullptr;
};
