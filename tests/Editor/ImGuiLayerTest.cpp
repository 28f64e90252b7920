#include "Editor/ImGuiLayer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <imgui.h>

#include "Core/InputManager.h"
#include "support/GlContext.h"

namespace {
class ImGuiLayerTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    m_window = GlContext::Acquire()->Window();
    ImGuiLayer::GetInstance().iniFile = nullptr;
  }
  void TearDown() override {
    ImGuiLayer::GetInstance().Detach();
    ImGuiLayer::GetInstance().iniFile = "imgui.ini";
    if (m_window) InputManager::InstallCallbacks(m_window);
    InputManager& input = InputManager::GetInstance();
    input.OnKey(nullptr, GLFW_KEY_A, 0, GLFW_RELEASE, 0);
    input.UpdateKeyStates();
    input.UpdateKeyStates();
  }
  // The key callback the window has now.
  GLFWkeyfun InstalledKeyCallback() const {
    GLFWkeyfun installed = glfwSetKeyCallback(m_window, nullptr);
    glfwSetKeyCallback(m_window, installed);
    return installed;
  }

  GLFWwindow* m_window = nullptr;
};

// One set of callbacks serves both the game and the interface, however often either side installs them.
TEST_F(ImGuiLayerTest, TheWindowKeepsOneSetOfCallbacksThatFeedsTheGameAndTheInterface) {
  ImGuiLayer& layer = ImGuiLayer::GetInstance();
  layer.Attach(m_window);
  ASSERT_TRUE(layer.IsAttached());
  ASSERT_TRUE(layer.HasBackEnds());
  ImGuiContext* context = ImGui::GetCurrentContext();
  layer.Attach(m_window);  // a second user of the interface finds it made
  EXPECT_EQ(ImGui::GetCurrentContext(), context);
  // A level that comes next puts the game's callbacks back, as it does on entry.
  InputManager::InstallCallbacks(m_window);

  GLFWkeyfun key = InstalledKeyCallback();
  ASSERT_NE(key, nullptr);
  key(m_window, GLFW_KEY_A, 0, GLFW_PRESS, 0);
  EXPECT_TRUE(ImGui::GetIO().KeysDown[GLFW_KEY_A]);
  InputManager& input = InputManager::GetInstance();
  input.UpdateKeyStates();
  EXPECT_EQ(input.GetKey(Key::A), KeyState::Pressed);
  key(m_window, GLFW_KEY_A, 0, GLFW_RELEASE, 0);
  EXPECT_FALSE(ImGui::GetIO().KeysDown[GLFW_KEY_A]);
  input.UpdateKeyStates();

  // Frames draw through the back ends (a new window shows from its second frame).
  for (int frame = 0; frame < 2; ++frame) {
    layer.BeginFrame();
    ImGui::Begin("Probe");
    ImGui::Text("drawn");
    ImGui::End();
    layer.EndFrame();
  }
  EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);

  // Without the interface the same callback still feeds the game, and the interface is no longer called.
  layer.Detach();
  EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
  key = InstalledKeyCallback();
  key(m_window, GLFW_KEY_A, 0, GLFW_PRESS, 0);
  input.UpdateKeyStates();
  EXPECT_EQ(input.GetKey(Key::A), KeyState::Pressed);
  EXPECT_FALSE(ImGuiLayer::WantsTextInput());
}

TEST(ImGuiLayerHeadless, AContextWithoutBackEndsRunsFramesAtTheGivenSize) {
  ImGuiLayer& layer = ImGuiLayer::GetInstance();
  layer.iniFile = nullptr;
  layer.AttachHeadless(800.0f, 600.0f);
  EXPECT_TRUE(layer.IsAttached());
  EXPECT_FALSE(layer.HasBackEnds());
  for (int frame = 0; frame < 2; ++frame) {
    layer.BeginFrame();
    ImGui::Text("headless");
    layer.EndFrame();
  }
  EXPECT_EQ(ImGui::GetIO().DisplaySize.x, 800.0f);
  layer.Detach();
  layer.iniFile = "imgui.ini";
  EXPECT_FALSE(layer.IsAttached());
}
}  // namespace
