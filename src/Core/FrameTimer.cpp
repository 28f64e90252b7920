#include "Core/FrameTimer.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <utility>

FrameTimer& FrameTimer::GetInstance() {
  static FrameTimer timer([] { return glfwGetTime(); });
  return timer;
}

FrameTimer::FrameTimer(Clock clock) : m_clock(std::move(clock)) {}

void FrameTimer::Start() {
  if (!m_first) return;
  m_frameCount = 0;
  m_fpsTimer = m_clock();
  m_first = false;
}

void FrameTimer::Tick() {
  ++m_frameCount;
  const double now = m_clock();
  const float elapsed = static_cast<float>(now - m_lastTime);
  SetFrameTime(elapsed);
  if (now - m_fpsTimer >= 1.0) {
    m_fps = m_frameCount;
    m_fpsTimer = now;
    m_frameCount = 0;
  }
  m_lastTime = now;
}

void FrameTimer::SetFrameTime(float seconds) {
  // No lower bound, so logic runs at real speed at any refresh rate; the cap keeps a long frame from
  // throwing objects across the scene.
  m_dt = std::clamp(seconds, 0.0f, kMaxDt);
  m_rawDt = seconds;
}
