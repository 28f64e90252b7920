#include "Menus/Resolution.h"

#include <iterator>

#include "Graphics/Window.h"

namespace {
struct WindowSize {
  unsigned int width, height;
  int32_t code;
};
const WindowSize kSizes[] = {{1280, 720, 3}, {1600, 900, 2}, {1920, 1080, 1}, {3840, 2160, 0}};
constexpr int32_t kFullscreenButton = 4;
}  // namespace

bool Resolution::SizeOf(int32_t index, unsigned int& width, unsigned int& height, int32_t& code) {
  if (index < 0 || index >= static_cast<int32_t>(std::size(kSizes))) return false;
  width = kSizes[index].width;
  height = kSizes[index].height;
  code = kSizes[index].code;
  return true;
}

void Resolution::Initialize() {
  StartButtonMenu(kFullscreenButton, kFullscreenButton,
                  {"1280x720", "1600x900", "1920x1080", "3840x2160", "Fullscreen"});
  m_repeatDelay = 0.4f;
  m_backToMain = false;
  m_backToOptions = true;
  if (Window::GetInstance().IsFullscreen()) SwapMesh(FindObject("Fullscreen"), m_fullscreenMeshes[0]);
}

void Resolution::Select() {
  Window& window = Window::GetInstance();
  unsigned int width = 0;
  unsigned int height = 0;
  int32_t code = 0;
  if (SizeOf(m_current, width, height, code)) {
    if (code == m_sizeCode) return;
    window.Resize(width, height);
    m_sizeCode = code;
    return;
  }
  if (m_current != kFullscreenButton) return;
  const auto [keptWidth, keptHeight] = window.GetFramebufferSize();
  window.SetFullscreen(!window.IsFullscreen());
  // Without a window there is no size to keep; a zero size would leave no viewport to draw in.
  if (keptWidth > 0 && keptHeight > 0) window.Resize(keptWidth, keptHeight);
  // The button shows the state the window is in, also when the switch could not be made.
  SwapMesh(FindObject("Fullscreen"), m_fullscreenMeshes[window.IsFullscreen() ? 0 : 1]);
}
