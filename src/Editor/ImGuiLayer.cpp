/*
 * Sets up, drives and tears down the ImGui context in one of two modes: drawing into a GLFW
 * window, or headless over a display of given size. An attach call comes first, then pairs of
 * BeginFrame and EndFrame, then Detach, after which a new attach is possible. m_backEnds records
 * the mode and decides which back-end calls the later steps make.
 */
#include "Editor/ImGuiLayer.h"

#include <imgui.h>

#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include "Core/InputManager.h"

namespace {
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

void ForwardEventsToTheBackEnd(bool on) {
  InterfaceCallbacks callbacks;
  if (on) {
    callbacks.key = ImGui_ImplGlfw_KeyCallback;
    callbacks.character = ImGui_ImplGlfw_CharCallback;
    callbacks.mouseButton = ImGui_ImplGlfw_MouseButtonCallback;
    callbacks.scroll = ImGui_ImplGlfw_ScrollCallback;
    callbacks.cursorEnter = ImGui_ImplGlfw_CursorEnterCallback;
  }
  InputManager::SetInterfaceCallbacks(callbacks);
}
}  // namespace

ImGuiLayer& ImGuiLayer::GetInstance() {
  static ImGuiLayer layer;
  return layer;
}

void ImGuiLayer::Attach(GLFWwindow* window) {
  if (m_attached || !window) return;
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = iniFile;
  ImGui_ImplGlfw_InitForOpenGL(window, false);
  ImGui_ImplOpenGL3_Init();
  ImGui::StyleColorsClassic();
  // The game's callbacks are the window's; they are (re)installed here so the back end hears every event.
  InputManager::InstallCallbacks(window);
  ForwardEventsToTheBackEnd(true);
  m_attached = true;
  m_backEnds = true;
}

void ImGuiLayer::AttachHeadless(float width, float height) {
  if (m_attached) return;
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = iniFile;
  io.DisplaySize = ImVec2(width, height);
  unsigned char* pixels = nullptr;
  int atlasWidth = 0, atlasHeight = 0;
  // Asking for the pixels builds the font atlas, which a renderer back end would otherwise see to;
  // the pixels themselves are not used.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &atlasWidth, &atlasHeight);
  ImGui::StyleColorsClassic();
  m_attached = true;
  m_backEnds = false;
}

void ImGuiLayer::Detach() {
  if (!m_attached) return;
  if (m_backEnds) {
    // Forwarding stops first, since the GLFW callbacks need back-end data that the shutdown frees.
    ForwardEventsToTheBackEnd(false);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
  }
  ImGui::DestroyContext();
  m_attached = false;
  m_backEnds = false;
}

void ImGuiLayer::BeginFrame() {
  if (m_backEnds) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
  } else {
    // No back end measures the time here, and ImGui needs a positive step between frames.
    ImGui::GetIO().DeltaTime = kHeadlessFrameTime;
  }
  ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
  ImGui::Render();
  if (m_backEnds) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The context is tested first because GetIO needs one, so this answers false before an attach.
bool ImGuiLayer::WantsTextInput() { return ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput; }
