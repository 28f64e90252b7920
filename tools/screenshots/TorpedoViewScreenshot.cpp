// The real game in Level_OpenSeaLevel.json with a frigate ("Player0") and a galleon ("Player1"): the frigate has
// launched its torpedo, so its viewport shows the torpedo view (its camera on the torpedo, the periscope rim
// and tint) while the galleon's viewport stays ordinary. The frame is read back and checked before it is
// written to docs/screenshots/torpedo_view.png; the exit code says whether the check passed. Run under
// xvfb-run from the repository root.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>

#include "Core/InputManager.h"
#include "Gameplay/Frigate.h"
#include "Gameplay/GameManager.h"
#include "Graphics/Window.h"
#include "ScreenshotStaging.h"
#include "support/OpenSeaMatch.h"

namespace {
const char* const kOutput = "docs/screenshots/torpedo_view.png";
constexpr int kSettlingFrames = 60;
// Few frames: slow virtual displays step the physics by the real frame time, and the torpedo must not reach the
// arena's edge.
constexpr int kRunFrames = 6;
// Pixels in from a viewport's top-left corner, where the periscope rim is darkest.
constexpr int kCornerInset = 6;

int Brightest(const std::array<std::uint8_t, 4>& pixel) { return std::max({pixel[0], pixel[1], pixel[2]}); }
}  // namespace

int main() {
  EnterOpenSeaMatch({"data/archetypes/Frigate.json", "data/archetypes/Galleon.json"});
  Engine::RunFrame();  // enters the level: the set-up makes the ships
  PlayerInfo* frigatePlayer = GameManager::GetInstance().FindPlayer("Player0");
  Frigate* frigate = frigatePlayer && frigatePlayer->m_boat ? frigatePlayer->m_boat->GetComponent<Frigate>() : nullptr;
  if (!frigate) {
    Log::CoreError("TorpedoViewScreenshot: the level made no frigate");
    Engine::Shutdown();
    return 1;
  }
  for (int frame = 0; frame < kSettlingFrames; ++frame) Engine::RunFrame();
  InputManager& input = InputManager::GetInstance();
  input.OnKey(nullptr, GLFW_KEY_SPACE, 0, GLFW_PRESS, 0);
  Engine::RunFrame();
  input.OnKey(nullptr, GLFW_KEY_SPACE, 0, GLFW_RELEASE, 0);
  for (int frame = 0; frame < kRunFrames; ++frame) Engine::RunFrame();
  if (!frigate->m_torpedo) {
    Log::CoreError("TorpedoViewScreenshot: the frigate's torpedo is not running");
    Engine::Shutdown();
    return 1;
  }

  Engine::RenderFrame();
  FrameCapture capture(1920, 1080);
  capture.ReadWindow();
  const Window& window = Window::GetInstance();
  const auto corner = [&](const char* player) {
    const Viewport& area = window.GetViewports().at(player);
    return capture.Pixel(area.x + kCornerInset, area.y + static_cast<int>(area.height) - kCornerInset);
  };
  const auto centre = [&](const char* player) {
    const Viewport& area = window.GetViewports().at(player);
    return capture.Pixel(area.x + static_cast<int>(area.width / 2), area.y + static_cast<int>(area.height / 2));
  };
  // The torpedo view darkens its viewport's corners; the ordinary view beside it shows the sky there.
  const bool rimOnFrigate = Brightest(corner("Player0")) * 3 < Brightest(corner("Player1"));
  const bool frigateViewDrawn = Brightest(centre("Player0")) > 40;
  if (!rimOnFrigate || !frigateViewDrawn) {
    Log::CoreError("TorpedoViewScreenshot: the frame does not show the torpedo view in the frigate's viewport only");
    Engine::Shutdown();
    return 1;
  }
  const bool written = capture.WritePng(kOutput);
  if (written) Log::CoreInfo(std::string("TorpedoViewScreenshot: checked and wrote ") + kOutput);
  Engine::Shutdown();
  return written ? 0 : 1;
}
