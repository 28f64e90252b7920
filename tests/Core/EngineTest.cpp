#include "Core/Engine.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Graphics/Window.h"
#include "support/FrameCapture.h"
#include "support/GraphicsDriverPin.h"
#include "support/LogCapture.h"

namespace {
// The real program brings up every singleton of the engine and takes the window down again, so each test
// runs it in a child process of its own and the other tests of this process never see its state.
void RunInAChildProcess() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

// In the child: start-up, three frames and shutdown, with every check made there; the exit status is the verdict.
void StartDrawAndCloseTheRealProgram() {
  PinGraphicsDriver();
  LogCapture log;

  Engine::Startup();
  ASSERT_NE(Window::GetInstance().GetHandle(), nullptr);
  EXPECT_TRUE(log.Contains("Entered level \"Velquor.json\""));
  EXPECT_TRUE(log.Contains("Entered level \"MainMenu.json\""));
  ASSERT_NE(GameStateManager::GetInstance().GetCurrent(), nullptr);
  EXPECT_EQ(GameStateManager::GetInstance().GetCurrent()->name, "MainMenu.json");
  EXPECT_TRUE(Window::GetInstance().IsFullscreen());

  // The main menu through the first menu camera: the title board's golden lettering at the top, the sea below.
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Engine::RenderFrame();
  FrameCapture capture(1920, 1080);
  capture.ReadWindow();
  const auto title = capture.Pixel(967, 929);
  EXPECT_GT(title[0], 60);
  EXPECT_GT(title[0], title[2] + 30);
  const auto sea = capture.Pixel(960, 150);
  EXPECT_GT(sea[2], sea[0] + 20);

  int frames = 0;
  while (!Engine::ShouldClose()) {
    Engine::RunFrame();
    // A close request during a frame lets that frame finish; no further frame starts.
    if (++frames == 3) glfwSetWindowShouldClose(Window::GetInstance().GetHandle(), GLFW_TRUE);
    ASSERT_LE(frames, 3);
  }
  EXPECT_EQ(frames, 3);
  EXPECT_GT(FrameTimer::GetInstance().rawDt(), 0.0f);

  Engine::Shutdown();
  EXPECT_EQ(GameStateManager::GetInstance().GetCurrent(), nullptr);
  EXPECT_EQ(Window::GetInstance().GetHandle(), nullptr);
  EXPECT_TRUE(Engine::ShouldClose());
}

TEST(EngineTest, StartsIntoTheMainMenuDrawsFramesAndShutsDownWhenTheWindowIsAskedToClose) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  RunInAChildProcess();
  EXPECT_EXIT(
      {
        StartDrawAndCloseTheRealProgram();
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The whole life of the program, then the process's own end (static destructors, and the leak check under
// the sanitizers) in a child process: it must exit with status 0.
void RunTheProgramUntilItsWindowIsClosed() {
  PinGraphicsDriver();
  Engine::Startup();
  for (int frame = 0; frame < 2; ++frame) Engine::RunFrame();
  glfwSetWindowShouldClose(Window::GetInstance().GetHandle(), GLFW_TRUE);
  while (!Engine::ShouldClose()) Engine::RunFrame();
  Engine::Shutdown();
  std::exit(0);
}

TEST(EngineTest, TheProgramExitsWithStatusZeroAfterItsWindowIsClosed) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  RunInAChildProcess();
  EXPECT_EXIT(RunTheProgramUntilItsWindowIsClosed(), ::testing::ExitedWithCode(0), "");
}
}  // namespace
