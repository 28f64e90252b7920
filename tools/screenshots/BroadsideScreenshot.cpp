// The real game in Level_OpenSeaLevel.json with two galleons: "Player0" holds Left, so its camera has turned to
// its left side and the ribbon previews the broadside it would fire; "Player1", ahead of it in that view, has just
// fired its own broadside across it, whose balls are in flight. Both viewports are written to
// docs/screenshots/galleon_broadside.png. Run under xvfb-run from the repository root.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <string>

#include "Core/InputManager.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Galleon.h"
#include "Gameplay/GameManager.h"
#include "Physics/RigidBody/PhysicsWorld.h"
#include "ScreenshotStaging.h"
#include "support/OpenSeaMatch.h"

namespace {
const char* const kOutput = "docs/screenshots/galleon_broadside.png";
constexpr int kSettlingFrames = 90;
// Physics time the balls have flown when the frame is drawn (their names step them five times as fast): they are
// in mid-flight across the view, well above the water.
constexpr float kFlightTime = 0.3f;
}  // namespace

int main() {
  EnterOpenSeaMatch({"data/archetypes/Galleon.json", "data/archetypes/Galleon.json"});
  Engine::RunFrame();  // enters the level: the set-up makes the ships
  GameManager& match = GameManager::GetInstance();
  PlayerInfo* aiming = match.FindPlayer("Player0");
  PlayerInfo* firing = match.FindPlayer("Player1");
  if (!aiming || !firing || !aiming->m_boat || !firing->m_boat || !firing->m_boat->GetComponent<Galleon>()) {
    Log::CoreError("BroadsideScreenshot: the level made no galleons");
    Engine::Shutdown();
    return 1;
  }
  const glm::vec3 start = aiming->m_boat->GetComponent<Transform>()->position;
  Place(*aiming->m_boat, start, 0.0f);
  const glm::vec3 across = start + glm::vec3(60.0f, 0.0f, -30.0f);
  Place(*firing->m_boat, across, 270.0f);
  // "Player0" aims its left side (-z, toward the other galleon) and keeps it aimed.
  InputManager::GetInstance().OnKey(nullptr, GLFW_KEY_LEFT, 0, GLFW_PRESS, 0);
  for (int frame = 0; frame < kSettlingFrames; ++frame) Engine::RunFrame();

  // The other galleon, ahead and to the right of that view with its bow toward +z, fires its right side across it.
  Galleon& other = *firing->m_boat->GetComponent<Galleon>();
  other.FireBroadside(across, glm::vec3(-24.0f, 11.0f, 0.0f), "CannonBallPlayer1", *firing->m_boat->space);
  // Stepped by a fixed time rather than by frames of the display, whose length varies.
  PhysicsWorld::GetInstance().Step(kFlightTime);

  // The last drawn frame emptied the preview queue: the aiming galleon queues its ribbon again for the capture.
  aiming->m_boat->GetComponent<Galleon>()->Update();
  return CaptureAndShutdown(kOutput, "BroadsideScreenshot");
}
