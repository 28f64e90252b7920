#pragma once

#include <imgui.h>

// A Dear ImGui context without a back end in which editor panels can be drawn, frame by frame. It is the
// current context while it lives; the one current before (the program's, if a test made it) is current again
// afterwards.
class HeadlessImGui {
 public:
  HeadlessImGui() : m_previous(ImGui::GetCurrentContext()), m_context(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(600.0f, 800.0f);
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  }
  ~HeadlessImGui() {
    ImGui::DestroyContext(m_context);
    ImGui::SetCurrentContext(m_previous);
  }
  HeadlessImGui(const HeadlessImGui&) = delete;
  HeadlessImGui& operator=(const HeadlessImGui&) = delete;

  // One frame with draw() inside a window, as the editor's object panel shows a component.
  template <typename Draw>
  void Frame(Draw draw) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(600.0f, 800.0f));
    ImGui::Begin("Components", nullptr, ImGuiWindowFlags_NoTitleBar);
    draw();
    ImGui::End();
    ImGui::Render();
  }

 private:
  ImGuiContext* m_previous;
  ImGuiContext* m_context;
};
