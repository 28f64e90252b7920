#pragma once

#include <gtest/gtest.h>

struct GLFWwindow;

// A hidden GLFW window with an OpenGL 4.4 core context, made once per test process and current on the
// main thread. Tests run under Xvfb; without a display they are skipped.
class GlContext {
 public:
  // The shared context, made on first call; null when no display or no 4.4 core context is available.
  static GlContext* Acquire();

  GLFWwindow* Window() const { return m_window; }

 private:
  GLFWwindow* m_window = nullptr;
};

// Base fixture of tests that need OpenGL: skips the test when no context can be had.
class GlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GlContext::Acquire()) GTEST_SKIP() << "no display with an OpenGL 4.4 core context";
  }
};
