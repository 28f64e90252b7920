#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Graphics/FrameViews.h"
#include "Graphics/RenderPass.h"
#include "Graphics/SceneTarget.h"
#include "Graphics/Viewport.h"

class Camera;
class GameObject;
struct GLFWwindow;
struct GLFWmonitor;

// The program's one GLFW window with its OpenGL 4.4 core context, its stored size and windowed position,
// fullscreen switching and the named split-screen viewports "Player0" to "Player3".
class Window {
 public:
  // A screen rectangle, for choosing the monitor a window is on.
  struct Rect {
    int x, y, width, height;
  };

  // The program's window (not yet open until Initialize).
  static Window& GetInstance();

  // Opens the 1920 by 1080 window "Torvaline" with its context, icon, GLEW, the shadow depth target and the
  // start-up drawing state. A failure to open the window or load OpenGL is logged and stops the program.
  void Initialize();
  // Destroys the window and terminates GLFW; no GL call is made afterwards.
  void Shutdown();

  // Switches to fullscreen on the monitor holding most of the window, or back to windowed at the stored
  // position; nothing happens when the window is already in that state.
  void SetFullscreen(bool on);
  // Stores and applies a new size, keeping the fullscreen state, and lays out the viewports again.
  void Resize(unsigned int width, unsigned int height);
  // Split-screen layout for 1 to 4 players over the window (0 counts as 1; 5 or more leaves no viewport).
  void SetupViewports(unsigned int playerCount);
  // One whole-window viewport under name (network games).
  void SetSingleViewport(const std::string& name);
  // The viewport of that name, changeable in place. A name not in the layout is logged and gets a zero
  // rectangle that belongs to no layout (the map is never added to by a lookup).
  Viewport& GetViewport(const std::string& name);
  // Every viewport by name, in name order.
  const std::map<std::string, Viewport>& GetViewports() const { return m_viewports; }

  // The viewports for playerCount players over a w by h surface.
  static std::map<std::string, Viewport> LayoutViewports(unsigned int width, unsigned int height,
                                                         unsigned int playerCount);
  // Index of the monitor that overlaps window most (ties keep the earlier one), -1 when none overlaps.
  static int PickMonitor(const Rect& window, const std::vector<Rect>& monitors);
  // The connected monitor that overlaps window most, or null.
  static GLFWmonitor* FindMonitor(GLFWwindow* window);

  // GLFW callbacks: remember the windowed position, tell the focus listener, and lay out the viewports for a
  // new framebuffer size (a zero size, a minimised window, changes nothing).
  static void OnWindowPos(GLFWwindow* window, int x, int y);
  static void OnFocus(GLFWwindow* window, int focused);
  static void OnFramebufferSize(GLFWwindow* window, int width, int height);

  // Called with true or false when the window gains or loses the focus (the audio layer mutes and restores
  // its sounds); one listener, replaced by the next.
  void SetFocusListener(std::function<void(bool focused)> listener) { m_focusListener = std::move(listener); }
  // Called after the viewports were laid out again for a new size (Resize, the framebuffer-size callback), so
  // that cameras and off-screen targets can follow; one listener, replaced by the next.
  void SetResizeListener(std::function<void()> listener) { m_resizeListener = std::move(listener); }

  // Binds the multisampled target every frame is drawn into (made at the framebuffer size on first use), for
  // drawing and reading. A frame starts with this; the torpedo view and other off-screen passes return to it.
  void BindSceneTarget() { m_sceneTarget.Bind(); }
  // Ends a frame: resolves the scene target into the window's back buffer, swaps the buffers and binds the
  // target again for the next frame.
  void SwapBuffers();
  // The target frames are drawn into; it follows the window's framebuffer size.
  SceneTarget& GetSceneTarget() { return m_sceneTarget; }

  // Draws the frame described by frame into the bound framebuffer (the scene target during a frame): updates the cameras, then
  // draws the views of the frame's mode, then their fog, then the debug shapes. Clears nothing but the
  // winner's rectangle.
  void Render(const FrameViews& frame);
  // The sky, sea, effects and debug passes every view and frame runs; set once at start-up.
  void SetViewPasses(ViewPasses passes) { m_passes = std::move(passes); }
  // One view: viewport, sky, scene, sea and effects with camera; its fog waits for LayFog.
  void DrawView(const std::shared_ptr<Camera>& camera, const Viewport& viewport);
  // Lays the fog of the views drawn into the bound framebuffer since the last call over them, in one pass
  // (Render does so after its views).
  void LayFog();
  // The torpedo view of player playerIndex: camera's view drawn off-screen and shown on the plane over the
  // player's viewport.
  void DrawTorpedoView(const std::shared_ptr<Camera>& camera, unsigned int playerIndex, bool torpedoFired);
  // The torpedo view's off-screen pass.
  RenderPass& GetRenderPass() { return m_renderPass; }
  // The "Plane" object showing the torpedo view, made by the first Render; null before.
  GameObject* GetPlaneObject() const { return m_plane; }

  // The GLFW window, null before Initialize.
  GLFWwindow* GetHandle() const { return m_window; }
  // Whether the window is fullscreen (has a monitor).
  bool IsFullscreen() const;
  // The current framebuffer size in pixels, (0, 0) before Initialize.
  std::pair<unsigned int, unsigned int> GetFramebufferSize() const;
  // The stored window size.
  unsigned int GetWidth() const { return m_width; }
  unsigned int GetHeight() const { return m_height; }

  // The shadow depth target made by Initialize (the Renderer reads them; nothing draws into it yet).
  unsigned int GetShadowFramebuffer() const { return m_shadowFramebuffer; }
  unsigned int GetShadowDepthTexture() const { return m_shadowDepthTexture; }
  // Width and height of the shadow depth texture.
  static constexpr unsigned int kShadowSize = 1024;

  // The swap interval applied after each fullscreen switch (1 when true).
  bool vsync = true;

 private:
  Window() = default;
  // Lays out the viewports again after a size change, as the last layout request asked, and sizes the scene
  // target to the framebuffer.
  void RelayoutViewports();
  // The first frame's set-up: the "Plane" object and the pass.
  void MakePlaneObject();
  // Steps 2 to 7 of a view, in the viewport already set; the "viewport" uniforms get viewport.
  void DrawViewContents(const std::shared_ptr<Camera>& camera, const Viewport& viewport);
  void RenderMenus(const FrameViews& frame);
  void RenderLocalMatch(const FrameViews& frame);
  // False when the frame ends without the debug shapes.
  bool RenderNetworkMatch(const FrameViews& frame);

  std::map<std::string, Viewport> m_viewports;
  Viewport m_missingViewport{0, 0, 0, 0};
  GLFWwindow* m_window = nullptr;
  unsigned int m_width = 1920;
  unsigned int m_height = 1080;
  int m_x = 0;
  int m_y = 0;
  // The last layout asked for: a player count, or one named viewport when m_singleViewport is set.
  unsigned int m_playerCount = 1;
  bool m_singleViewport = false;
  unsigned int m_shadowFramebuffer = 0;
  unsigned int m_shadowDepthTexture = 0;
  std::function<void(bool)> m_focusListener;
  std::function<void()> m_resizeListener;
  bool m_firstFrame = true;
  GameObject* m_plane = nullptr;
  RenderPass m_renderPass;
  ViewPasses m_passes;
  SceneTarget m_sceneTarget;
};
