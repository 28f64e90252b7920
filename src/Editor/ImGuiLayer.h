#pragma once

struct GLFWwindow;

// The program's one Dear ImGui context, shared by every on-screen interface (the level editor, the LAN
// lobby). It is made the first time such an interface needs it and kept until the program shuts down, so
// a plain match or the menus never make one. Its GLFW back end installs no callbacks of its own: the
// InputManager's callbacks pass the window's events on to it, so the window keeps one set of callbacks.
class ImGuiLayer {
 public:
  // The program's layer, without a context until Attach.
  static ImGuiLayer& GetInstance();

  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // Makes the context with its GLFW and OpenGL 3 back ends for window and the classic colours; nothing
  // when a context is there already. The layout file is "imgui.ini" unless iniFile was changed first.
  void Attach(GLFWwindow* window);
  // Makes a context without back ends over a display of width by height pixels (tests and tools): frames
  // begin and end as usual and draw nothing; input is written into ImGui's io directly. Nothing when a
  // context is there already.
  void AttachHeadless(float width, float height);
  // Shuts the back ends down and destroys the context; nothing without one.
  void Detach();

  // True while the context exists.
  bool IsAttached() const { return m_attached; }
  // True when the context draws through the GLFW and OpenGL 3 back ends.
  bool HasBackEnds() const { return m_backEnds; }

  // Starts an interface frame (the back ends' frames first when there are any).
  void BeginFrame();
  // Ends the frame and draws it through the OpenGL 3 back end when there is one.
  void EndFrame();

  // True while a text field of the interface has the keyboard: key shortcuts must leave the keys to it.
  static bool WantsTextInput();

  // The layout file name given to ImGui; null keeps no layout file (tests).
  const char* iniFile = "imgui.ini";

 private:
  ImGuiLayer() = default;

  bool m_attached = false;
  bool m_backEnds = false;
};
