// The real game in Level_OpenSeaLevel.json with 1 to 4 players, each ship of another type, the intro skipped as
// a player skips it, and a moment of play: one head-up display per viewport, written to
// docs/screenshots/hud_<players>_players.png. With "outro" instead of a player count: two players, "Player1"
// wins, and three frames of its viewport growing (0.25 s, 0.75 s and 1.25 s into the winner sequence) go to
// docs/screenshots/outro_growth_<n>.png. Run under xvfb-run from the repository root.
#include <string>
#include <vector>

#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Galleon.h"
#include "Gameplay/GameManager.h"
#include "Graphics/SeaAndSky.h"
#include "Physics/CollisionSystem.h"
#include "Physics/RigidBody/PhysicsWorld.h"
#include "ScreenshotStaging.h"
#include "support/IntroSkip.h"
#include "support/OpenSeaMatch.h"

namespace {
const std::vector<std::string> kShips = {"data/archetypes/Galleon.json", "data/archetypes/Frigate.json",
                                         "data/archetypes/Trirreme.json", "data/archetypes/Junk.json"};
constexpr int kSettlingFrames = 90;

// Frames of 1/60 s each, whatever the machine's speed: the game's frame without its clock.
void Frames(int count) {
  for (int frame = 0; frame < count; ++frame) {
    FrameTimer::GetInstance().SetFrameTime(1.0f / 60.0f);
    InputManager::GetInstance().Update();
    GameStateManager::GetInstance().Update();
    PhysicsWorld::GetInstance().Step(1.0f / 60.0f);
    CollisionSystem::GetInstance().Update();
    SeaAndSky::GetInstance().UploadSea();
  }
}

bool Capture(const std::string& output) {
  Engine::RenderFrame();
  FrameCapture capture(1920, 1080);
  capture.ReadWindow();
  const bool written = capture.WritePng(output);
  Log::CoreInfo(std::string("HUDScreenshot: ") + (written ? "wrote " : "could not write ") + output);
  return written;
}

// Some variety between the displays: chalices held, a death, damage, gears and a recharging weapon.
void StageDisplays(GameManager& match) {
  int k = 0;
  for (auto& [name, record] : match.m_players) {
    if (!record.m_boat) continue;
    record.m_chaliceCount = 1 + k % 3;
    if (auto* stats = record.m_boat->GetComponent<BoatStats>()) {
      stats->SetChaliceCount(record.m_chaliceCount);
      stats->TakeDamage(40.0f * static_cast<float>(k));
    }
    if (auto* movement = record.m_boat->GetComponent<BoatMovement>()) movement->m_gear = 1 + k % 3;
    if (auto* galleon = record.m_boat->GetComponent<Galleon>()) galleon->m_broadsideTimer = 1.0f;
    ++k;
  }
}
}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "2";
  const bool outro = mode == "outro";
  const int players = outro ? 2 : std::stoi(mode);
  if (players < 1 || players > 4) {
    Log::CoreError("HUDScreenshot: give a player count of 1 to 4, or outro");
    return 1;
  }
  EnterOpenSeaMatch(std::vector<std::string>(kShips.begin(), kShips.begin() + players));
  Engine::RunFrame();  // enters the level: the set-up makes the ships
  SkipMatchIntros();
  GameManager& match = GameManager::GetInstance();
  StageDisplays(match);
  Frames(kSettlingFrames);
  if (!outro) {
    const bool written = Capture("docs/screenshots/hud_" + mode + "_players.png");
    Engine::Shutdown();
    return written ? 0 : 1;
  }
  match.m_winnerName = "Player1";
  match.m_matchOver = true;
  match.m_matchRunning = false;
  bool written = true;
  const int captureFrames[] = {15, 45, 75};
  int done = 0;
  for (int n = 0; n < 3; ++n) {
    Frames(captureFrames[n] - done);
    done = captureFrames[n];
    written = Capture("docs/screenshots/outro_growth_" + std::to_string(n + 1) + ".png") && written;
  }
  Engine::Shutdown();
  return written ? 0 : 1;
}
