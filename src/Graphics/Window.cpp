/*
 * Owns the game's window and OpenGL context and composes the picture shown in it. Initialize must
 * succeed before anything here draws; from then on Render picks the views for the frame's mode and
 * SwapBuffers resolves the scene target and presents it. Views pass through DrawViewContents,
 * either straight into a viewport or by way of a texture on a plane for the torpedo view. The
 * named viewports are shared state: the layout methods rebuild them, and size changes lead back to
 * RelayoutViewports, which also resizes the scene target.
 */
#include "Graphics/Window.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Core/Log.h"
#include "Graphics/Camera.h"
#include "Graphics/MatchPlayers.h"
#include "Graphics/RenderPlane.h"
#include "Graphics/Renderer.h"
#include "Model/Model.h"
#include "Model/Image.h"

namespace {
// One log line per error; the log writes it to standard error.
void GlfwErrorCallback(int code, const char* description) {
  Log::CoreError("GLFW error " + std::to_string(code) + ": " + description);
}

// Ends the program when there is no window or OpenGL to go on with. The message is logged before
// GLFW is shut down, and glfwTerminate is allowed even when glfwInit failed.
[[noreturn]] void FailStartUp(const std::string& what) {
  Log::CoreError(what);
  glfwTerminate();
  std::abort();
}

// Length shared by two stretches of one axis. It is negative when they lie apart: 0 to 100 against
// 150 to 250 gives 100 - 150 = -50, a gap of 50.
int Overlap(int start1, int length1, int start2, int length2) {
  const int low = std::max(start1, start2);
  const int high = std::min(start1 + length1, start2 + length2);
  return high - low;
}
}  // namespace

Window& Window::GetInstance() {
  // Built on first use. The GLFW callbacks reach the window through here, as GLFW passes them no
  // object of ours.
  static Window instance;
  return instance;
}

void Window::Initialize() {
  // Installed from the start, so that GLFW errors during a run are seen too.
  glfwSetErrorCallback(GlfwErrorCallback);
  if (!glfwInit()) FailStartUp("GLFW could not be initialised");
  // Hints affect the next window created, so they all have to stand before glfwCreateWindow.
  glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
  glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 4);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  // The window has no samples of its own (software OpenGL takes twice as long to open a multisampled one):
  // frames are drawn into the multisampled scene target and resolved into it.
  glfwWindowHint(GLFW_SAMPLES, 0);
  m_window = glfwCreateWindow(1920, 1080, "Torvaline", nullptr, nullptr);
  if (!m_window) FailStartUp("The 1920 by 1080 window with an OpenGL 4.4 core context could not be created");
  // Everything below that touches OpenGL, as well as glfwSwapInterval and glewInit, needs this
  // context to be current.
  glfwMakeContextCurrent(m_window);
  glfwSetWindowPosCallback(m_window, OnWindowPos);
  glfwSetWindowFocusCallback(m_window, OnFocus);
  glfwSetFramebufferSizeCallback(m_window, OnFramebufferSize);

  // The icon is decoded before the vertical flip is switched on, so it comes out upright.
  if (auto icon = Image::Load("data/textures/WindowLogo.png", 4)) {
    // GLFW copies the pixels during the call, so the decoded image may go at the end of this
    // block.
    GLFWimage image{icon->width, icon->height, icon->pixels.data()};
    glfwSetWindowIcon(m_window, 1, &image);
  } else {
    Log::CoreWarn("Window icon \"data/textures/WindowLogo.png\" could not be read; the default icon stays");
  }

  m_width = 1920;
  m_height = 1080;
  // Records the starting position, because the position callback reports later moves and not where
  // the window opened.
  glfwGetWindowPos(m_window, &m_x, &m_y);
  glfwSwapInterval(1);
  // Must be set before glewInit, which otherwise may leave entry points unloaded in a core
  // profile.
  glewExperimental = GL_TRUE;
  const GLenum glewStatus = glewInit();
  if (glewStatus != GLEW_OK)
    FailStartUp(std::string("GLEW could not load OpenGL: ") +
                reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
  // GLEW's extension probe can leave an error flag behind in core profiles; it is not the game's.
  while (glGetError() != GL_NO_ERROR) {
  }

  glGenTextures(1, &m_shadowDepthTexture);
  glBindTexture(GL_TEXTURE_2D, m_shadowDepthTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glGenFramebuffers(1, &m_shadowFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowDepthTexture, 0);
  // The framebuffer has a depth attachment and no colour one, so colour drawing and reading are
  // switched off for it.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  // Nothing renders shadows yet; a cleared depth makes "no shadow" well defined for shaders that sample it.
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Back to the default framebuffer, so that the clear below reaches the window and not the shadow
  // map.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(0, 0, 1920, 1080);
  glEnable(GL_MULTISAMPLE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
}

void Window::Shutdown() {
  // Goes before the window, since destroying the window takes the OpenGL context with it.
  m_sceneTarget.Release();
  if (m_window) glfwDestroyWindow(m_window);
  m_window = nullptr;
  // Deleted together with the context, so the names are just forgotten here.
  m_shadowFramebuffer = 0;
  m_shadowDepthTexture = 0;
  glfwTerminate();
}

// GLFW names a monitor for a full-screen window and null for a windowed one, so the state is asked
// for and not stored twice.
bool Window::IsFullscreen() const { return m_window && glfwGetWindowMonitor(m_window) != nullptr; }

std::pair<unsigned int, unsigned int> Window::GetFramebufferSize() const {
  if (!m_window) return {0, 0};
  int width = 0, height = 0;
  glfwGetFramebufferSize(m_window, &width, &height);
  return {static_cast<unsigned int>(std::max(width, 0)), static_cast<unsigned int>(std::max(height, 0))};
}

// Splits the area with the origin at the bottom left, so y = hh is the upper half. At 1920 by 1080
// with three players, Player0 gets the upper 1920 by 540, Player1 the lower left 960 by 540 and
// Player2 the 960 by 540 beside it. Halves round down, so an odd size leaves a line of one pixel
// uncovered.
std::map<std::string, Viewport> Window::LayoutViewports(unsigned int w, unsigned int h, unsigned int playerCount) {
  const auto hw = static_cast<unsigned int>(static_cast<float>(w) * 0.5f);
  const auto hh = static_cast<unsigned int>(static_cast<float>(h) * 0.5f);
  const int x = static_cast<int>(hw);
  const int y = static_cast<int>(hh);
  switch (playerCount) {
    case 0:
    case 1: return {{"Player0", {0, 0, w, h}}};
    case 2: return {{"Player0", {0, 0, hw, h}}, {"Player1", {x, 0, hw, h}}};
    case 3: return {{"Player0", {0, y, w, hh}}, {"Player1", {0, 0, hw, hh}}, {"Player2", {x, 0, hw, hh}}};
    case 4:
      return {{"Player0", {0, y, hw, hh}}, {"Player1", {x, y, hw, hh}}, {"Player2", {0, 0, hw, hh}},
              {"Player3", {x, 0, hw, hh}}};
    // More than four players get an empty layout; lookups by name then find nothing.
    default: return {};
  }
}

void Window::SetupViewports(unsigned int playerCount) {
  // Remembered so that RelayoutViewports can repeat the same split at a new size.
  m_playerCount = playerCount;
  m_singleViewport = false;
  const auto [framebufferWidth, framebufferHeight] = GetFramebufferSize();
  const bool fullscreen = IsFullscreen();
  // In full screen the layout follows the requested size, in a window the framebuffer's actual
  // size.
  m_viewports = LayoutViewports(fullscreen ? m_width : framebufferWidth, fullscreen ? m_height : framebufferHeight,
                                playerCount);
}

void Window::SetSingleViewport(const std::string& name) {
  // Tells RelayoutViewports to keep the one named viewport and not to return to the split.
  m_singleViewport = true;
  m_viewports.clear();
  m_viewports.emplace(name, Viewport(0, 0, m_width, m_height));
}

Viewport& Window::GetViewport(const std::string& name) {
  const auto found = m_viewports.find(name);
  if (found != m_viewports.end()) return found->second;
  Log::CoreError("No viewport named \"" + name + "\" in the current layout");
  m_missingViewport = Viewport(0, 0, 0, 0);
  return m_missingViewport;
}

// Chooses the monitor showing the largest part of the window. A 1920 wide window at x = 1500
// shares 420 columns with a monitor at 0 to 1920 and 1500 with its right-hand neighbour, so the
// neighbour wins when both cover the same rows. On a tie the earlier monitor stays, and -1 means
// the window touches none.
int Window::PickMonitor(const Rect& window, const std::vector<Rect>& monitors) {
  int best = -1;
  long long bestOverlap = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const Rect& monitor = monitors[i];
    const int across = Overlap(window.x, window.width, monitor.x, monitor.width);
    const int down = Overlap(window.y, window.height, monitor.y, monitor.height);
    // Checked before multiplying, because two negative lengths would give a positive area for a
    // monitor that is off in both directions. The wider type keeps large products from
    // overflowing.
    const long long overlap = across < 0 || down < 0 ? 0 : static_cast<long long>(across) * down;
    if (overlap > bestOverlap) {
      bestOverlap = overlap;
      best = static_cast<int>(i);
    }
  }
  return best;
}

GLFWmonitor* Window::FindMonitor(GLFWwindow* window) {
  if (!window) return nullptr;
  Rect windowRect{};
  glfwGetWindowPos(window, &windowRect.x, &windowRect.y);
  glfwGetFramebufferSize(window, &windowRect.width, &windowRect.height);
  int count = 0;
  GLFWmonitor** monitors = glfwGetMonitors(&count);
  std::vector<Rect> rects;
  // Rectangles are stored in the order of GLFW's array, so the index PickMonitor returns fits both
  // lists.
  for (int i = 0; i < count; ++i) {
    Rect rect{};
    glfwGetMonitorPos(monitors[i], &rect.x, &rect.y);
    const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
    // A monitor without a video mode gets no area and so cannot be picked.
    rect.width = mode ? mode->width : 0;
    rect.height = mode ? mode->height : 0;
    rects.push_back(rect);
  }
  const int best = PickMonitor(windowRect, rects);
  return best < 0 ? nullptr : monitors[best];
}

void Window::SetFullscreen(bool on) {
  if (!m_window || IsFullscreen() == on) return;
  GLFWmonitor* monitor = FindMonitor(m_window);
  // A null monitor means windowed. Leaving full screen puts the window back at m_x and m_y, and if
  // no monitor was found on entering, it stays a window.
  glfwSetWindowMonitor(m_window, on ? monitor : nullptr, m_x, m_y, static_cast<int>(m_width),
                       static_cast<int>(m_height), GLFW_DONT_CARE);
  // The presentation setting is applied again after the mode switch.
  glfwSwapInterval(vsync ? 1 : 0);
  const auto [framebufferWidth, framebufferHeight] = GetFramebufferSize();
  m_sceneTarget.Resize(framebufferWidth, framebufferHeight);
}

void Window::Resize(unsigned int width, unsigned int height) {
  m_width = width;
  m_height = height;
  if (m_window) {
    // The present mode is kept: a full-screen window is given a monitor again, as null would turn
    // it into a normal one.
    GLFWmonitor* monitor = IsFullscreen() ? FindMonitor(m_window) : nullptr;
    glfwSetWindowMonitor(m_window, monitor, m_x, m_y, static_cast<int>(width), static_cast<int>(height),
                         GLFW_DONT_CARE);
  }
  RelayoutViewports();
  if (m_resizeListener) m_resizeListener();
}

void Window::SwapBuffers() {
  // The frame was drawn into the scene target, so it has to be copied to the window before the
  // buffers change places.
  m_sceneTarget.ResolveToWindow();
  glfwSwapBuffers(m_window);
}

void Window::RelayoutViewports() {
  const auto [framebufferWidth, framebufferHeight] = GetFramebufferSize();
  m_sceneTarget.Resize(framebufferWidth, framebufferHeight);
  // Torpedo-view targets follow their viewports' new sizes when next drawn; the old ones go now.
  m_renderPass.ReleaseTargets();
  if (!m_singleViewport) {
    // The player count or, below, the viewport's name is carried over, so a size change alters the
    // rectangles and not who is shown.
    SetupViewports(m_playerCount);
  } else if (!m_viewports.empty()) {
    const std::string name = m_viewports.begin()->first;  // a copy: the map is emptied first
    SetSingleViewport(name);
  }
}

void Window::OnWindowPos(GLFWwindow*, int x, int y) {
  Window& self = GetInstance();
  // Positions reported in full screen are skipped, so m_x and m_y still hold the windowed place
  // that SetFullscreen returns to.
  if (self.IsFullscreen()) return;
  self.m_x = x;
  self.m_y = y;
}

void Window::OnFocus(GLFWwindow*, int focused) {
  Window& self = GetInstance();
  if (self.m_focusListener) self.m_focusListener(focused != 0);
}

void Window::OnFramebufferSize(GLFWwindow*, int width, int height) {
  // A minimised window can report a size of zero. Keeping the old layout then avoids empty
  // viewports and a scene target without pixels.
  if (width <= 0 || height <= 0) return;
  Window& self = GetInstance();
  self.RelayoutViewports();
  if (self.m_resizeListener) self.m_resizeListener();
}

// Builds the object whose surface shows the torpedo view's picture, and prepares the pass that
// renders it. DrawTorpedoView does nothing until this has run.
void Window::MakePlaneObject() {
  RenderSettings planeSettings;
  planeSettings.shaderName = "plane";
  // Both faces are named, so the setting does not depend on which side of the plane the camera
  // sees.
  planeSettings.faceRenderMode = GL_FRONT_AND_BACK;
  planeSettings.triangleRenderOrder = GL_CCW;
  planeSettings.fillmode = GL_FILL;
  planeSettings.colour = {0.96f, 0.96f, 0.64f, 1.0f};
  Factory& factory = Factory::GetInstance();
  m_plane = dynamic_cast<GameObject*>(factory.Create("GameObject"));
  auto* transform = dynamic_cast<Transform*>(factory.Create("Transform"));
  auto* model = dynamic_cast<Model*>(factory.Create("Model"));
  m_plane->AddComponent(transform);
  m_plane->AddComponent(model);
  model->SetMesh("data/meshes/plane.obj", planeSettings);
  transform->scale = {100.0f, 100.0f, 100.0f};
  transform->SetPosition({-200.0f, 0.0f, 20.0f});
  transform->SetRotation({0.0f, 90.0f, 0.0f});
  m_plane->AddComponent(dynamic_cast<RenderPlane*>(factory.Create("RenderPlane")));
  m_plane->name = "Plane";
  m_renderPass.Setup();
}

// Draws one view in a fixed order: sky, scene, sea, then effects. Blending mixes with what is
// already there, so effects have to follow the surfaces behind them. The caller sets the OpenGL
// viewport; the rectangle here goes to the shaders and passes.
void Window::DrawViewContents(const std::shared_ptr<Camera>& camera, const Viewport& viewport) {
  Renderer& renderer = Renderer::GetInstance();
  if (m_passes.renderSky) m_passes.renderSky(*camera, viewport);
  renderer.RenderScene(camera);
  const glm::vec4 rectangle(static_cast<float>(viewport.x), static_cast<float>(viewport.y),
                            static_cast<float>(viewport.width), static_cast<float>(viewport.height));
  const Shader& surface = renderer.shaders.FindOrAdd("surface");
  // FindOrAdd may return an empty placeholder for a program that was not loaded, so validity is
  // tested before it is used.
  if (surface.IsValid()) {
    // Comes before SetUniform, so the value is set with this program current.
    surface.Use();
    surface.SetUniform("viewport", rectangle);
  }
  if (m_passes.renderSea) m_passes.renderSea(*camera, viewport);
  const Shader& particle = renderer.shaders.FindOrAdd("particle");
  if (particle.IsValid()) {
    particle.Use();
    particle.SetUniform("viewport", rectangle);
  }
  if (m_passes.renderEffects) m_passes.renderEffects(*camera, viewport);
  // Leaves no program current, so code that runs next has to choose its own.
  glUseProgram(0);
}

void Window::DrawView(const std::shared_ptr<Camera>& camera, const Viewport& viewport) {
  if (!camera) return;
  glViewport(viewport.x, viewport.y, static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
  DrawViewContents(camera, viewport);
}

void Window::DrawTorpedoView(const std::shared_ptr<Camera>& camera, unsigned int playerIndex, bool torpedoFired) {
  if (!camera || !m_plane) return;
  auto* plane = m_plane->GetComponent<RenderPlane>();
  if (!plane) return;
  // Renders the view into a texture first; the plane then shows that texture. The callback gives
  // the pass the same contents as a direct view and lays the fog inside the texture.
  plane->textureId = m_renderPass.Render(
      camera, playerIndex,
      [this](const std::shared_ptr<Camera>& viewCamera, const Viewport& viewport) {
        DrawViewContents(viewCamera, viewport);
        LayFog();
      });
  plane->Draw(torpedoFired, static_cast<unsigned short>(playerIndex));
}

void Window::LayFog() {
  if (m_passes.layFog) m_passes.layFog();
}

void Window::Render(const FrameViews& frame) {
  // The plane needs a mesh and a shader, so it is made when drawing first starts and not in
  // Initialize.
  if (m_firstFrame) {
    MakePlaneObject();
    m_firstFrame = false;
  }
  Renderer& renderer = Renderer::GetInstance();
  // Camera effects run once per frame, before anything is drawn with them.
  if (frame.mode == FrameViews::Mode::Editor) {
    // Camera 0 serves the editor. The other modes start at index 1 and leave it untouched.
    if (!renderer.cameras.empty() && renderer.cameras.front()) renderer.cameras.front()->UpdateMatrices();
  } else {
    for (size_t i = 1; i < renderer.cameras.size(); ++i)
      if (renderer.cameras[i]) renderer.cameras[i]->UpdateMatrices();
  }

  // Stays true unless RenderNetworkMatch answers otherwise.
  bool drawDebug = true;
  switch (frame.mode) {
    case FrameViews::Mode::Editor:
      if (!renderer.cameras.empty()) DrawView(renderer.cameras.front(), Viewport(0, 0, m_width, m_height));
      break;
    case FrameViews::Mode::Menus: RenderMenus(frame); break;
    case FrameViews::Mode::LocalMatch: RenderLocalMatch(frame); break;
    case FrameViews::Mode::NetworkMatch: drawDebug = RenderNetworkMatch(frame); break;
  }
  LayFog();
  // Frames that show no debug shapes still empty the queue, so that it never grows while nothing is drawn.
  if (drawDebug && m_passes.renderDebug)
    m_passes.renderDebug();
  else if (!drawDebug && m_passes.discardDebug)
    m_passes.discardDebug();
}

void Window::RenderMenus(const FrameViews& frame) {
  // With two or more players outside the level selection, Player0 looks through menu camera 1 and
  // Player1 through camera 2. A lone player, or anyone in the level selection, starts from camera
  // 0.
  const unsigned int shift = frame.playerCount >= 2 && frame.stateName != "LevelSelectionMenu.json" ? 1 : 0;
  for (unsigned int k = 0; k < frame.playerCount; ++k) {
    const std::string name = "Player" + std::to_string(k);
    // A player without a viewport in the current layout is skipped, which also keeps the at()
    // below from throwing.
    if (m_viewports.find(name) == m_viewports.end()) continue;
    const size_t cameraIndex = k + shift;
    if (cameraIndex < frame.menuCameras.size() && frame.menuCameras[cameraIndex])
      DrawView(frame.menuCameras[cameraIndex], m_viewports.at(name));
  }
  // The windows come after the views, so they lie on top of them.
  if (frame.stateName == "ClientMenu.json" && frame.lobbyWindow) frame.lobbyWindow();
  if (frame.noticeWindow) frame.noticeWindow();
}

void Window::RenderLocalMatch(const FrameViews& frame) {
  // The intro shows the cinematic camera and play the follow camera; the winner's view drawn last
  // goes by the same rule.
  const auto cameraOf = [&frame](const MatchPlayer& player) {
    return frame.intro ? player.cinematicCamera : player.followCamera;
  };
  const MatchPlayer* winner = nullptr;
  const std::vector<MatchPlayer>& players = MatchPlayers::Current().players;
  for (unsigned int i = 0; i < players.size(); ++i) {
    const MatchPlayer& player = players[i];
    // A player's place in the list decides the viewport: the second entry draws into "Player1".
    const std::string name = "Player" + std::to_string(i);
    // Set aside for the end, so the others are finished before the winner's area covers them.
    if (name == frame.winnerName) {
      winner = &player;
      continue;
    }
    const std::shared_ptr<Camera> camera = cameraOf(player);
    if (!camera) continue;
    // Only the player whose own torpedo runs looks through it.
    if (player.shipIsFrigate && player.ownTorpedoRunning && frame.torpedoFired) {
      DrawTorpedoView(camera, i, frame.torpedoFired);
    } else {
      const auto viewport = m_viewports.find(name);
      if (viewport != m_viewports.end()) DrawView(camera, viewport->second);
    }
  }
  if (!winner) return;
  // The winner's viewport grows over the others during the outro: clear it and draw it last.
  const auto viewport = m_viewports.find(frame.winnerName);
  if (viewport == m_viewports.end()) return;
  const Viewport& area = viewport->second;
  // The fog is laid over the views drawn so far while their depth is still there, since the clear
  // below wipes it inside the winner's area. Render lays it again after the winner is drawn.
  LayFog();
  // glClear ignores the viewport but obeys the scissor rectangle, so this limits the clear to the
  // winner's area. It is switched off again at once, or later drawing would be cut to it too.
  glEnable(GL_SCISSOR_TEST);
  glScissor(area.x, area.y, static_cast<GLsizei>(area.width), static_cast<GLsizei>(area.height));
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  if (const std::shared_ptr<Camera> camera = cameraOf(*winner)) DrawView(camera, area);
}

// Draws the one local view of a network game and tells Render whether debug shapes belong on it.
// The answer is false without a viewport or matching player and after a torpedo view.
bool Window::RenderNetworkMatch(const FrameViews& frame) {
  if (m_viewports.empty()) return false;
  // The map is sorted by name, so this is the first name in that order; SetSingleViewport leaves
  // just one.
  const auto& [viewportName, area] = *m_viewports.begin();
  const MatchPlayer* player = nullptr;
  for (const MatchPlayer& candidate : MatchPlayers::Current().players)
    if (candidate.name == viewportName) player = &candidate;
  if (!player) return false;
  // While the player's own torpedo runs, the view takes the whole window instead of the player's
  // rectangle.
  if (player->shipIsFrigate && player->ownTorpedoRunning)
    glViewport(0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height));
  else
    glViewport(area.x, area.y, static_cast<GLsizei>(area.width), static_cast<GLsizei>(area.height));
  const std::shared_ptr<Camera> camera = frame.intro ? player->cinematicCamera : player->followCamera;
  if (!camera) return true;
  if (player->shipIsFrigate && player->ownTorpedoRunning && frame.torpedoFired) {
    DrawTorpedoView(camera, frame.localPlayerIndex, frame.torpedoFired);
    return false;
  }
  // DrawViewContents does not choose a framebuffer, so the scene target is bound first;
  // SwapBuffers later copies from it.
  m_sceneTarget.Bind();
  DrawViewContents(camera, area);
  return true;
}
