// The real game in each of the six match levels with four players (galleon, frigate, trireme, junk) in split
// screen: after three seconds of play each level's window is written to docs/screenshots/level_<Name>.png.
// Run under xvfb-run from the repository root.
#include <string>

#include "Core/Log.h"
#include "support/FrameCapture.h"
#include "support/OpenSeaMatch.h"

namespace {
const char* const kLevels[] = {"OpenSeaLevel", "RockLevel", "CoralLevel", "IcyLevel", "WindyLevel", "BigLevel"};
constexpr int kPlayFrames = 180;
}  // namespace

int main() {
  Engine::Startup();
  int failures = 0;
  for (const char* level : kLevels) {
    EnterMatch(std::string("Level_") + level + ".json",
               {"data/archetypes/Galleon.json", "data/archetypes/Frigate.json", "data/archetypes/Trirreme.json",
                "data/archetypes/Junk.json"});
    for (int frame = 0; frame < kPlayFrames; ++frame) Engine::RunFrame();
    Engine::RenderFrame();
    FrameCapture capture(1920, 1080);
    capture.ReadWindow();
    const std::string output = std::string("docs/screenshots/level_") + level + ".png";
    if (capture.WritePng(output)) {
      Log::CoreInfo("LevelGallery: wrote " + output);
    } else {
      Log::CoreError("LevelGallery: could not write " + output);
      ++failures;
    }
  }
  Engine::Shutdown();
  return failures == 0 ? 0 : 1;
}
