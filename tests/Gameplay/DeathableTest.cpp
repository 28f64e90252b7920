/*
 * Steps the logic components with a fixed frame time and counts the updates until an object is
 * marked dead, then checks that the lifetime survives saving and loading.
 */
#include "Gameplay/Deathable.h"

#include <gtest/gtest.h>

#include "support/ObjectModelFixture.h"
#include "support/SteppedFrames.h"

namespace {
using DeathableTest = ObjectModelTest;

// Frames of dt until the object is marked dead; -1 when it still lives after limit frames.
int FramesUntilDead(GameObject& object, int limit) {
  for (int frame = 1; frame <= limit; ++frame) {
    LogicComp::UpdateAll();
    if (!object.alive) return frame;
  }
  return -1;
}

TEST_F(DeathableTest, RemovesItsObjectOnceItHasLivedLongerThanItsLifetime) {
  struct Case {
    const char* name;
    const char* json;
    float dt;
    int frames;
  };
  // The age must exceed the lifetime, not just reach it. At 0.0625 s a frame, 48 updates make
  // exactly 3 s, so death comes on the 49th; 0.25 s is reached on the 4th and passed on the 5th.
  const Case cases[] = {
      {"default 3 s: past 3 s, not at it", "{}", 0.0625f, 49},
      {"lifetime 0 goes on the first update", R"({"Lifetime": 0})", 0.1f, 1},
      {"lifetime 0.25 at 16 frames a second", R"({"Lifetime": 0.25})", 0.0625f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SteppedFrames frames(c.dt);
    Space* space = MakeSpace();
    GameObject* smoke = MakeObject("Smoke", space);
    auto* deathable = Attach<Deathable>(smoke, "Deathable");
    nlohmann::json value = nlohmann::json::parse(c.json);
    deathable->FromJson(value);
    EXPECT_EQ(FramesUntilDead(*smoke, 100), c.frames);
    // Marked only: the Space frees it at the end of the level update.
    EXPECT_EQ(space->FindObjectByName("Smoke"), smoke);
    // Clears the case's objects so that the next one does not update them as well.
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(DeathableTest, KeysRoundTrip) {
  auto* deathable = Make<Deathable>("Deathable");
  nlohmann::json fresh;
  deathable->ToJson(fresh);
  EXPECT_EQ(fresh, nlohmann::json::parse(R"({"Lifetime": 3.0})"));
  nlohmann::json stored = {{"Lifetime", 0.5}};
  deathable->FromJson(stored);
  nlohmann::json saved;
  deathable->ToJson(saved);
  EXPECT_EQ(saved, stored);
  // Made without an owner object, so the test has to destroy it.
  Factory::GetInstance().Destroy(deathable);
}

}  // namespace
