// The real game in Level_OpenSeaLevel.json with a junk ("Player0") and a galleon ("Player1"): the junk's flames
// burn the galleon lying across its bow. Written to docs/screenshots/junk_flames.png. Run under xvfb-run from
// the repository root.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "Core/InputManager.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/Junk.h"
#include "ScreenshotStaging.h"
#include "support/OpenSeaMatch.h"

namespace {
const char* const kOutput = "docs/screenshots/junk_flames.png";
constexpr int kSettlingFrames = 60;
constexpr int kBurnFrames = 40;
}  // namespace

int main() {
  EnterOpenSeaMatch({"data/archetypes/Junk.json", "data/archetypes/Galleon.json"});
  Engine::RunFrame();  // enters the level: the set-up makes the ships
  GameManager& match = GameManager::GetInstance();
  PlayerInfo* junkPlayer = match.FindPlayer("Player0");
  PlayerInfo* galleon = match.FindPlayer("Player1");
  Junk* junk = junkPlayer && junkPlayer->m_boat ? junkPlayer->m_boat->GetComponent<Junk>() : nullptr;
  if (!junk || !galleon || !galleon->m_boat) {
    Log::CoreError("FlamesScreenshot: the level made no junk");
    Engine::Shutdown();
    return 1;
  }
  const glm::vec3 start = junkPlayer->m_boat->GetComponent<Transform>()->position;
  Place(*junkPlayer->m_boat, start, 0.0f);
  Place(*galleon->m_boat, start + glm::vec3(70.0f, 0.0f, 0.0f), 90.0f);
  for (int frame = 0; frame < kSettlingFrames; ++frame) Engine::RunFrame();
  // The match's first flame cooldown is skipped rather than waited for.
  junk->m_flameCooldownTimer = 0.0f;
  InputManager::GetInstance().OnKey(nullptr, GLFW_KEY_SPACE, 0, GLFW_PRESS, 0);
  for (int frame = 0; frame < kBurnFrames; ++frame) Engine::RunFrame();
  if (!junk->m_flamesOn) {
    Log::CoreError("FlamesScreenshot: the junk's flames are not on");
    Engine::Shutdown();
    return 1;
  }
  return CaptureAndShutdown(kOutput, "FlamesScreenshot");
}
