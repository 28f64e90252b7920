// The real game in Level_OpenSeaLevel.json with two players set up by the level (a galleon and a frigate),
// the second ship brought near the first so that each viewport shows the other ship with its chalice cup and
// life bars; after the ships have settled on the sea both viewports are written to
// docs/screenshots/open_sea_two_players.png. Run under xvfb-run from the repository root.
#include <string>

#include "Gameplay/BoatStats.h"
#include "Gameplay/GameManager.h"
#include "Graphics/SphericalCamera.h"
#include "ScreenshotStaging.h"
#include "support/OpenSeaMatch.h"

namespace {
const char* const kOutput = "docs/screenshots/open_sea_two_players.png";
constexpr int kSettlingFrames = 150;
}  // namespace

int main() {
  EnterOpenSeaMatch({"data/archetypes/Galleon.json", "data/archetypes/Frigate.json"});
  Engine::RunFrame();  // enters the level: the set-up makes the ships
  GameManager& match = GameManager::GetInstance();
  PlayerInfo* first = match.FindPlayer("Player0");
  PlayerInfo* second = match.FindPlayer("Player1");
  if (!first || !second || !first->m_boat || !second->m_boat) {
    Log::CoreError("MatchScreenshot: the level made no ships");
    Engine::Shutdown();
    return 1;
  }
  const glm::vec3 start = first->m_boat->GetComponent<Transform>()->position;
  Place(*first->m_boat, start, 0.0f);
  Place(*second->m_boat, start + glm::vec3(130.0f, 0.0f, -25.0f), 160.0f);
  // Its camera looks from behind it, back toward the galleon, as after a respawn at that pose.
  if (auto* camera = dynamic_cast<SphericalCamera*>(second->m_followCamera.get())) camera->yaw = 160.0f + 180.0f;
  // The frigate has been hit: its bar shows less health.
  second->m_boat->GetComponent<BoatStats>()->TakeDamage(110.0f);
  for (int frame = 0; frame < kSettlingFrames; ++frame) Engine::RunFrame();

  return CaptureAndShutdown(kOutput, "MatchScreenshot");
}
