/*
 * Steps a component that first stops a particle effect and later kills its object, and records the
 * frame of each event. The frame length is a power of two, so the summed times carry no rounding
 * error and the expected frames are exact. A second test covers the saved keys and the edit panel.
 */
#include "Gameplay/ParticleDisabler.h"

#include <gtest/gtest.h>

#include "Graphics/ParticleSystem.h"
#include "support/HeadlessImGui.h"
#include "support/ObjectModelFixture.h"
#include "support/SteppedFrames.h"

namespace {
using ParticleDisablerTest = ObjectModelTest;

TEST_F(ParticleDisablerTest, StopsNewParticlesAtItsLifetimeAndRemovesTheObjectAfterTheExtraTime) {
  struct Case {
    const char* name;
    bool withParticles;
  };
  for (const Case& c : {Case{"with an effect", true}, Case{"without an effect it is still removed", false}}) {
    SCOPED_TRACE(c.name);
    SteppedFrames frames(0.0625f);
    GameObject* burst = MakeObject("Burst", MakeSpace());
    // Attached before InitializeAll, because that is when the disabler picks up the effect it will
    // stop. Without one its pointer stays null and only the removal is left to observe.
    ParticleSystem* particles = c.withParticles ? Attach<ParticleSystem>(burst, "ParticleSystem") : nullptr;
    auto* disabler = Attach<ParticleDisabler>(burst, "ParticleDisabler");
    burst->InitializeAll();
    EXPECT_EQ(disabler->m_particles, particles);
    int disabledAt = -1;
    int removedAt = -1;
    // The cap of 60 frames is 3.75 s, so a disabler that never removes its object fails the check
    // instead of looping forever.
    for (int frame = 1; frame <= 60 && removedAt < 0; ++frame) {
      LogicComp::UpdateAll();
      if (particles && !particles->emitting && disabledAt < 0) disabledAt = frame;
      if (!burst->alive) removedAt = frame;
    }
    // Defaults: 2 s to disabling, 1 s more to removal, both reached exactly at 1/16 s a frame.
    EXPECT_EQ(disabledAt, c.withParticles ? 32 : -1);
    EXPECT_EQ(removedAt, 48);
    // Empties the scene so that the second case does not also update the first one's objects.
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(ParticleDisablerTest, KeysRoundTripAndThePanelDraws) {
  auto* disabler = Make<ParticleDisabler>("ParticleDisabler");
  nlohmann::json fresh;
  disabler->ToJson(fresh);
  EXPECT_EQ(fresh, nlohmann::json::parse(R"({"LifeTime": 2.0, "Extra time till destruction": 1.0})"));
  // Both values are exact in binary, so they survive the trip through float and compare equal as
  // JSON.
  nlohmann::json stored = {{"LifeTime", 0.5}, {"Extra time till destruction", 0.25}};
  disabler->FromJson(stored);
  nlohmann::json saved;
  disabler->ToJson(saved);
  EXPECT_EQ(saved, stored);
  HeadlessImGui imgui;
  imgui.Frame([&] { disabler->Edit(); });
  EXPECT_FLOAT_EQ(disabler->m_lifetime, 0.5f);
  Factory::GetInstance().Destroy(disabler);
}
}  // namespace
