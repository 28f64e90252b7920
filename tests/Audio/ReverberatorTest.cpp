/*
 * Checks that a reverb component reads and writes its two distances as JSON, and that it puts an
 * audible zone into the audio manager. The zone tests play a blip, run the audio for a second and
 * measure the RMS level of part of the output: a level above 1e-4 means the zone reaches the
 * listener, one below 1e-6 that it does not.
 */
#include "Audio/Reverberator.h"

#include <gtest/gtest.h>

#include "Composition/Transform.h"
#include "support/EmitterAudioFixture.h"

namespace {

TEST(ReverberatorTest, ReadsAndWritesItsDistances) {
  struct Case {
    const char* name;
    const char* json;
    float minDistance;
    float maxDistance;
  };
  const Case cases[] = {
      {"both keys", R"({"Min dist": 2.5, "Max dist": 40})", 2.5f, 40.0f},
      {"no Min dist keeps 10", R"({"Max dist": 40})", 10.0f, 40.0f},
      {"no keys", R"({})", 10.0f, 10000.0f},
      {"wrong type is ignored", R"({"Min dist": "near"})", 10.0f, 10000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reverberator reverberator;
    nlohmann::json in = nlohmann::json::parse(c.json);
    // A key that is absent or not a number leaves its member at the default, 10 or 10000; the
    // ToJson check below expects both keys, defaults included.
    reverberator.FromJson(in);
    EXPECT_EQ(reverberator.m_minDistance, c.minDistance);
    EXPECT_EQ(reverberator.m_maxDistance, c.maxDistance);

    nlohmann::json out;
    reverberator.ToJson(out);
    EXPECT_EQ(out, (nlohmann::json{{"Min dist", c.minDistance}, {"Max dist", c.maxDistance}}));
  }
}

using ReverberatorZoneTest = EmitterAudioTest;

TEST_F(ReverberatorZoneTest, OneZoneFollowsItsObjectAndGoesWithIt) {
  GameObject* room = MakeObject("Room");
  auto* transform = Attach<Transform>(room, "Transform");
  auto* reverberator = Attach<Reverberator>(room, "Reverberator");
  reverberator->m_maxDistance = 100.0f;
  room->InitializeAll();
  reverberator->Initialize();
  // Initialised with its whole object and then once more alone, the component must still hold a
  // single zone.
  EXPECT_EQ(m_manager.GetReverbCount(), 1);

  const auto blip = m_manager.CreateSound(File("blip.wav"));
  auto tail = [&] {
    m_manager.PlaySound(blip, false);
    return LoopbackAudio::Rms(Run(1.0), LoopbackAudio::kSampleRate / 5, LoopbackAudio::kSampleRate / 5);
  };
  EXPECT_GT(tail(), 1e-4);
  transform->position = {1000.0f, 0.0f, 0.0f};  // far from the listener at the origin
  EXPECT_LT(tail(), 1e-6);
  // Back within reach first, so that the silence after the removal cannot come from the distance.
  transform->position = {0.0f, 0.0f, 0.0f};
  room->RemoveComponent(reverberator);
  EXPECT_EQ(m_manager.GetReverbCount(), 0);
  EXPECT_LT(tail(), 1e-6);
}

TEST_F(ReverberatorZoneTest, ZoneWithoutATransformStaysWhereItWas) {
  GameObject* room = MakeObject("Room");
  auto* reverberator = Attach<Reverberator>(room, "Reverberator");
  reverberator->Initialize();
  const auto blip = m_manager.CreateSound(File("blip.wav"));
  m_manager.PlaySound(blip, false);
  EXPECT_GT(LoopbackAudio::Rms(Run(1.0), LoopbackAudio::kSampleRate / 5, LoopbackAudio::kSampleRate / 5), 1e-4);
}

}  // namespace
