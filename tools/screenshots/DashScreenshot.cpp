// The real game in Level_OpenSeaLevel.json with a trireme ("Player0") and a galleon ("Player1"): the trireme
// dashes toward the galleon, its oars in full stroke and its view widened. Written to
// docs/screenshots/trireme_dash.png. Run under xvfb-run from the repository root.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "Core/InputManager.h"
#include "Gameplay/FastShip.h"
#include "Gameplay/GameManager.h"
#include "ScreenshotStaging.h"
#include "support/OpenSeaMatch.h"

namespace {
const char* const kOutput = "docs/screenshots/trireme_dash.png";
constexpr int kSettlingFrames = 60;
constexpr int kDashFrames = 10;
}  // namespace

int main() {
  EnterOpenSeaMatch({"data/archetypes/Trirreme.json", "data/archetypes/Galleon.json"});
  Engine::RunFrame();  // enters the level: the set-up makes the ships
  GameManager& match = GameManager::GetInstance();
  PlayerInfo* trireme = match.FindPlayer("Player0");
  PlayerInfo* galleon = match.FindPlayer("Player1");
  if (!trireme || !galleon || !trireme->m_boat || !galleon->m_boat || !trireme->m_boat->GetComponent<FastShip>()) {
    Log::CoreError("DashScreenshot: the level made no trireme");
    Engine::Shutdown();
    return 1;
  }
  const glm::vec3 start = trireme->m_boat->GetComponent<Transform>()->position;
  Place(*trireme->m_boat, start, 0.0f);
  Place(*galleon->m_boat, start + glm::vec3(260.0f, 0.0f, 25.0f), 200.0f);
  for (int frame = 0; frame < kSettlingFrames; ++frame) Engine::RunFrame();
  InputManager::GetInstance().OnKey(nullptr, GLFW_KEY_SPACE, 0, GLFW_PRESS, 0);
  for (int frame = 0; frame < kDashFrames; ++frame) Engine::RunFrame();
  if (!trireme->m_boat->GetComponent<FastShip>()->m_dashing) {
    Log::CoreError("DashScreenshot: the trireme is not dashing");
    Engine::Shutdown();
    return 1;
  }
  return CaptureAndShutdown(kOutput, "DashScreenshot");
}
