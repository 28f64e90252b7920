/*
 * Checks the window on two levels. The static layout and monitor choice are worked out from plain
 * numbers, so their tests run on tables and need no open window. The other tests share the one
 * Window instance, whose viewports, size and listeners carry over from test to test, so a test
 * that resizes it goes back to 1920 by 1080 at its end. The WindowOpen tests need a display and
 * skip without one; they open the window through the Renderer if no earlier test has done so.
 */
#include "Graphics/Window.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "Graphics/Renderer.h"
#include "support/LogCapture.h"

namespace {
using Layout = std::map<std::string, Viewport>;
}

// Viewport y counts from the bottom, as in OpenGL, so the top half of a 1080 high window starts at
// y 540. Halves are rounded down: 1921 wide gives two views of 960 and leaves column 1920
// uncovered, and 721 high gives rows of 360, the upper one starting at 360.
TEST(WindowLayout, ViewportsForOneToFourPlayers) {
  struct Case {
    const char* name;
    unsigned width, height, players;
    Layout expected;
  };
  const Case cases[] = {
      {"none counts as one", 1920, 1080, 0, {{"Player0", {0, 0, 1920, 1080}}}},
      {"one", 1920, 1080, 1, {{"Player0", {0, 0, 1920, 1080}}}},
      {"two side by side", 1920, 1080, 2, {{"Player0", {0, 0, 960, 1080}}, {"Player1", {960, 0, 960, 1080}}}},
      {"two on an odd width leave the last column", 1921, 1080, 2,
       {{"Player0", {0, 0, 960, 1080}}, {"Player1", {960, 0, 960, 1080}}}},
      {"three: top half, then bottom left and right", 1920, 1080, 3,
       {{"Player0", {0, 540, 1920, 540}}, {"Player1", {0, 0, 960, 540}}, {"Player2", {960, 0, 960, 540}}}},
      {"four: top left, top right, bottom left, bottom right", 1280, 721, 4,
       {{"Player0", {0, 360, 640, 360}},
        {"Player1", {640, 360, 640, 360}},
        {"Player2", {0, 0, 640, 360}},
        {"Player3", {640, 0, 640, 360}}}},
      {"five or more: no viewport", 1920, 1080, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Layout layout = Window::LayoutViewports(c.width, c.height, c.players);
    // The loop below visits just the expected names, so the size check is what catches an extra
    // viewport. For five players it is the whole test.
    ASSERT_EQ(layout.size(), c.expected.size());
    for (const auto& [name, viewport] : c.expected) {
      SCOPED_TRACE(name);
      // Stops here on a missing name, since at() would throw.
      ASSERT_EQ(layout.count(name), 1u);
      const Viewport& got = layout.at(name);
      EXPECT_EQ(got, viewport) << got.x << "," << got.y << " " << got.width << "x" << got.height;
    }
  }
}

// The overlapping area decides, not the window's corner. The window at x 1800 has its corner on
// the left monitor, but only 120 of its 800 columns; the other 680 are on the right one, so index
// 1 wins. At x 1520 both hold 400 columns and the lower index is kept.
TEST(WindowLayout, TheMonitorOverlappingMostIsChosen) {
  using Rect = Window::Rect;
  struct Case {
    const char* name;
    Rect window;
    std::vector<Rect> monitors;
    // Index into monitors, or -1 if the window overlaps none of them.
    int expected;
  };
  const Rect left{0, 0, 1920, 1080}, right{1920, 0, 1920, 1080};
  const Case cases[] = {
      {"inside the first", {100, 100, 800, 600}, {left, right}, 0},
      {"mostly on the second", {1800, 0, 800, 600}, {left, right}, 1},
      {"a tie keeps the earlier", {1520, 0, 800, 600}, {left, right}, 0},
      {"off every monitor", {5000, 5000, 800, 600}, {left, right}, -1},
      {"no monitors", {0, 0, 800, 600}, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Window::PickMonitor(c.window, c.monitors), c.expected);
  }
}

// Looking up an unknown name gives an empty rectangle and an error in the log that names it. It
// must not insert an entry the way std::map's operator[] does, or a stray lookup would add a
// player's view.
TEST(WindowViewports, LookupsByNameNeverAddToTheLayout) {
  Window& window = Window::GetInstance();
  window.SetSingleViewport("Player2");
  LogCapture log;
  Viewport& missing = window.GetViewport("Player0");
  EXPECT_EQ(missing, Viewport(0, 0, 0, 0));
  EXPECT_TRUE(log.Contains("Player0", LogLevel::Error));
  ASSERT_EQ(window.GetViewports().size(), 1u);
  EXPECT_EQ(window.GetViewports().begin()->first, "Player2");
  // The reference is the stored rectangle: callers may change it in place.
  window.GetViewport("Player2").width = 100;
  EXPECT_EQ(window.GetViewport("Player2").width, 100u);
}

// With a single named viewport, a resize stretches that one over the new size and keeps its name,
// instead of laying out again from "Player0".
TEST(WindowViewports, ResizingANetworkGameKeepsItsOneNamedViewport) {
  Window& window = Window::GetInstance();
  window.SetSingleViewport("Player2");
  window.Resize(1280, 720);
  ASSERT_EQ(window.GetViewports().size(), 1u);
  EXPECT_EQ(window.GetViewport("Player2"), Viewport(0, 0, 1280, 720));
  // Puts the shared window's size back; the test that opens it expects a width of 1920.
  window.Resize(1920, 1080);
}

TEST(WindowViewports, SizeChangesAndFocusReachTheirListeners) {
  Window& window = Window::GetInstance();
  window.SetSingleViewport("Player1");
  std::vector<std::string> heard;
  // The listener reads the viewport while it is being called, so "resized 800" also proves that
  // the viewports are updated before the listener runs.
  window.SetResizeListener([&] { heard.push_back("resized " + std::to_string(window.GetViewport("Player1").width)); });
  window.SetFocusListener([&](bool focused) { heard.push_back(focused ? "focus" : "no focus"); });
  Window::OnFramebufferSize(nullptr, 0, 0);  // minimised: ignored
  window.Resize(800, 600);
  // The focus handler is static and takes GLFW's arguments, so it can be called directly with a
  // null window; it reaches the listener through the shared instance. 0 means focus lost, 1
  // gained.
  Window::OnFocus(nullptr, 0);
  Window::OnFocus(nullptr, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"resized 800", "no focus", "focus"}));
  // Both listeners hold references to locals of this test, so they must be removed before it
  // returns. The shared window would otherwise call into a dead stack frame on its next resize.
  window.SetResizeListener(nullptr);
  window.SetFocusListener(nullptr);
  window.Resize(1920, 1080);
}

TEST(WindowOpen, OpensTheCoreContextAndLaysOutTheFramebuffer) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  // Remembered so that the context current before this test can be made current again at its end.
  GLFWwindow* previous = glfwGetCurrentContext();
  Window& window = Window::GetInstance();
  if (!window.GetHandle()) Renderer::GetInstance().Initialize();  // as the renderer tests open it
  ASSERT_NE(window.GetHandle(), nullptr);
  // An earlier test of this process may have opened the window and made another context current since.
  glfwMakeContextCurrent(window.GetHandle());

  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Folds the version into one number: 4.4 gives 44 and passes, 4.3 gives 43 and fails.
  EXPECT_GE(major * 10 + minor, 44);
  EXPECT_EQ(window.GetWidth(), 1920u);
  EXPECT_EQ(window.GetFramebufferSize(), std::make_pair(1920u, 1080u));
  EXPECT_NE(window.GetShadowFramebuffer(), 0u);
  EXPECT_TRUE(glIsTexture(window.GetShadowDepthTexture()));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));

  window.SetupViewports(3);
  EXPECT_EQ(window.GetViewport("Player0"), Viewport(0, 540, 1920, 540));
  EXPECT_EQ(Viewport(), Viewport(0, 0, 1920, 1080));

  window.SetFullscreen(true);
  EXPECT_TRUE(window.IsFullscreen());
  window.SetFullscreen(false);
  EXPECT_FALSE(window.IsFullscreen());
  // OpenGL keeps an error flag until it is read, so this one check also covers the GL calls made
  // earlier in the test.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  if (previous) glfwMakeContextCurrent(previous);
}

// The error must reach the log at Error level and appear exactly once on stderr. Two reporting
// paths for the same error would give a count of 2.
TEST(WindowOpen, AGlfwErrorIsReportedOnceInTheLog) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  Window& window = Window::GetInstance();
  if (!window.GetHandle()) Renderer::GetInstance().Initialize();  // as the renderer tests open it
  ASSERT_NE(window.GetHandle(), nullptr);
  LogCapture log;
  // Capturing starts just before the bad call, so messages from opening the window are not
  // counted.
  testing::internal::CaptureStderr();
  glfwGetKey(window.GetHandle(), -5);  // an invalid key: GLFW reports an error
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(log.Contains("Invalid key", LogLevel::Error));
  size_t lines = 0;
  // Restarts one character after each hit, so a repeat on the same line is counted too.
  for (size_t at = written.find("Invalid key"); at != std::string::npos; at = written.find("Invalid key", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << written;
}
