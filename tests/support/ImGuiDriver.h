#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <string>

// Drives a headless Dear ImGui interface the way a user does: it finds an item by its label by moving the
// mouse over a window until the item under it is the one asked for, then presses and releases the left
// button over it, one interface frame each. frame runs one whole frame of the interface under test.
class ImGuiDriver {
 public:
  explicit ImGuiDriver(std::function<void()> frame) : m_frame(std::move(frame)) {}

  // Clicks the item label of the window windowName (a top-level item of it); false when not found.
  bool Click(const std::string& windowName, const std::string& label) {
    ImGuiWindow* window = ImGui::FindWindowByName(windowName.c_str());
    return window && ClickIn(window, label);
  }
  // Clicks the item label of the popup opened last (a menu opened by a click, a modal dialog).
  bool ClickInTopPopup(const std::string& label) {
    // A popup that just opened is laid out, unseen, in its first frame.
    m_frame();
    ImGuiContext& context = *ImGui::GetCurrentContext();
    if (context.OpenPopupStack.empty() || !context.OpenPopupStack.back().Window) return false;
    return ClickIn(context.OpenPopupStack.back().Window, label);
  }
  // Clicks a menu of the main menu bar.
  bool ClickMenuBar(const std::string& label) {
    ImGuiWindow* bar = ImGui::FindWindowByName("##MainMenuBar");
    // A menu bar's items live under its own identifier scope.
    return bar && ClickId(bar, Scope(Scope(bar->ID, "##menubar"), label));
  }
  // Identifiers as ImGui's PushID and labels make them, from the scope they are in (a window's ID, or
  // another scope made here).
  static ImGuiID Scope(ImGuiID seed, int index) { return ImHashData(&index, sizeof(index), seed); }
  static ImGuiID Scope(ImGuiID seed, const void* pointer) { return ImHashData(&pointer, sizeof(pointer), seed); }
  static ImGuiID Scope(ImGuiID seed, const char* label) { return ImHashStr(label, 0, seed); }
  static ImGuiID Scope(ImGuiID seed, const std::string& label) { return Scope(seed, label.c_str()); }
  // The identifier of the window named windowName (0 when there is none).
  static ImGuiID WindowId(const std::string& windowName) {
    ImGuiWindow* window = ImGui::FindWindowByName(windowName.c_str());
    return window ? window->ID : 0;
  }
  // Clicks the item with that identifier in the window named windowName.
  bool ClickId(const std::string& windowName, ImGuiID id) {
    ImGuiWindow* window = ImGui::FindWindowByName(windowName.c_str());
    return window && ClickId(window, id);
  }
  // Types text into the text field that has the keyboard.
  void Type(const std::string& text) {
    for (const char character : text) ImGui::GetIO().AddInputCharacter(static_cast<unsigned int>(character));
    m_frame();
  }
  // Presses and releases a key of the window library (io.KeysDown is indexed by GLFW key codes here).
  void PressKey(int glfwKey) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[glfwKey] = true;
    m_frame();
    io.KeysDown[glfwKey] = false;
    m_frame();
  }
  // The mouse away from every window, so nothing stays hovered.
  void MoveAway() {
    ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    m_frame();
  }

 private:
  bool ClickIn(ImGuiWindow* window, const std::string& label) {
    return ClickId(window, window->GetID(label.c_str()));
  }

 public:
  // Clicks the item with that identifier in window: the mouse visits the window from the bottom up (a menu
  // bar along its one row) until the item under it is the one asked for. Bottom up, because hovering a menu
  // of a window opens it over the items below.
  bool ClickId(ImGuiWindow* window, ImGuiID id) {
    ImGuiIO& io = ImGui::GetIO();
    const ImRect box = window->Rect();
    const bool menuBar = box.GetHeight() < 40.0f;
    const float rowStep = menuBar ? box.GetHeight() : 3.0f;
    const float columnStep = menuBar ? 3.0f : 60.0f;
    for (float y = menuBar ? box.GetHeight() * 0.5f : box.GetHeight() - 1.0f; y > 0.0f; y -= rowStep) {
      for (float x = 16.0f; x < box.GetWidth(); x += columnStep) {
        io.MousePos = ImVec2(box.Min.x + x, box.Min.y + y);
        m_frame();
        if (ImGui::GetCurrentContext()->HoveredId != id) continue;
        io.MouseDown[0] = true;
        m_frame();
        io.MouseDown[0] = false;
        m_frame();
        return true;
      }
    }
    return false;
  }

 private:
  std::function<void()> m_frame;
};
