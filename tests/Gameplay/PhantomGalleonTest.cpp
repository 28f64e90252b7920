/*
 * Follows a ship's dive through its whole cycle: sinking, running submerged, rising and
 * recharging. Scripted key taps start or cut short a dive, stepped frames advance it, and the
 * tests read the outcome from the ship's transform, body, movement and camera. Further tests cover
 * death, a crusher contact, the broadside and the saved keys. Much of the timing is cumulative, so
 * a changed wait shifts every later check in the same test.
 */
#include "Gameplay/PhantomGalleon.h"

#include <gtest/gtest.h>

#include "Gameplay/Chalice.h"
#include "support/HeadlessImGui.h"
#include "support/VectorExpect.h"
#include "support/WeaponFixture.h"

namespace {
class PhantomGalleonTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    // A skip inside the base SetUp returns only from that function, so it has to be checked again
    // here before anything is built on the missing setup.
    if (IsSkipped()) return;
    m_ship = MakeShip("Player0", "PhantomGalleon", 0);
    m_phantom = m_ship->GetComponent<PhantomGalleon>();
    m_transform = m_ship->GetComponent<Transform>();
    m_body = m_ship->GetComponent<RigidBody>();
    m_movement = m_ship->GetComponent<BoatMovement>();
  }
  float Height() const { return m_transform->position.y; }
  // Usable only while Player0 is followed by a SphericalCamera, since the result of the cast is
  // dereferenced.
  SphericalCamera& Camera() const {
    return *dynamic_cast<SphericalCamera*>(GameManager::GetInstance().FindPlayer("Player0")->m_followCamera.get());
  }

  GameObject* m_ship = nullptr;
  PhantomGalleon* m_phantom = nullptr;
  Transform* m_transform = nullptr;
  RigidBody* m_body = nullptr;
  BoatMovement* m_movement = nullptr;
};

TEST_F(PhantomGalleonTest, ADiveSinksRunsFifteenSecondsUnderWaterRisesAndRecharges) {
  EXPECT_TRUE(m_phantom->m_diveReady) << "the first dive is ready at once";
  Tap(GLFW_KEY_SPACE);
  ASSERT_TRUE(m_phantom->m_diving);
  EXPECT_TRUE(m_body->m_ignoreGravity);
  EXPECT_FALSE(m_movement->m_bobbing);
  EXPECT_TRUE(Camera().heightLocked);
  EXPECT_EQ(Camera().lockedHeight, 0.0f);

  // Descending at 15 a second, nose down to -15 by -20, heavier every frame.
  const float startMass = 1.0f / m_body->m_invMass;
  // The tap has already used up part of the first second, so two frames are taken off to land on
  // 15 x 1 s = 15 below.
  Seconds(1.0f - 2.0f * kFrame);
  EXPECT_FLOAT_EQ(Height(), -15.0f);
  EXPECT_GT(1.0f / m_body->m_invMass, startMass);
  // At 15 a second a depth of 20 is reached after 1 1/3 s, which is when the nose should be fully
  // down.
  Seconds(1.0f / 3.0f + 0.0001f);
  EXPECT_NEAR(m_movement->m_bobAngle, -15.0f, 0.5f);
  // Completes 3 s of descent in all, and 3 x 15 = 45 below has to match the dive depth to within a
  // quarter unit.
  Seconds(3.0f - 1.0f - 1.0f / 3.0f);
  EXPECT_NEAR(Height(), PhantomGalleon::kDiveDepth, 0.25f);

  // Under water: along the heading at the submerged speed for 15 s.
  Frame();
  ExpectNear(m_body->m_velocity, glm::vec3(225.0f, 0.0f, 0.0f), 1e-3f);
  EXPECT_FALSE(m_phantom->m_surfacing);
  // The two waits bracket the limit: still running after 14.9 s, rising by 15.1 s.
  Seconds(14.9f);
  EXPECT_FALSE(m_phantom->m_surfacing);
  Seconds(0.2f);
  EXPECT_TRUE(m_phantom->m_surfacing);

  // Rising at 10 a second; at the surface the dive is over and the next waits 10 s.
  const float rising = Height();
  Seconds(1.0f);
  EXPECT_NEAR(Height() - rising, 10.0f, 0.2f);
  // About 45 at 10 a second takes 4.5 s, so 5 s of rising in all is enough to reach the surface.
  Seconds(4.0f);
  EXPECT_FALSE(m_phantom->m_diving);
  EXPECT_TRUE(m_movement->m_bobbing);
  EXPECT_FALSE(m_body->m_ignoreGravity);
  EXPECT_EQ(m_body->m_drag, 0.01f);
  EXPECT_FLOAT_EQ(m_body->m_invMass, 1.0f / m_ship->GetComponent<BoatStats>()->m_mass);
  EXPECT_FALSE(m_phantom->m_diveReady);
  Tap(GLFW_KEY_SPACE);
  EXPECT_FALSE(m_phantom->m_diving) << "recharging";
  Seconds(10.0f);
  EXPECT_TRUE(m_phantom->m_diveReady);
  Tap(GLFW_KEY_SPACE);
  EXPECT_TRUE(m_phantom->m_diving);
}

TEST_F(PhantomGalleonTest, TheDescentRunsPerSecondWhateverTheFrameRate) {
  // The frame counter reads 0 in a level's first second; the depth still follows the time.
  const struct Case {
    const char* name;
    float frame;
  } cases[] = {{"64 frames a second", 1.0f / 64.0f}, {"16 frames a second", 1.0f / 16.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop ends each dive by setting flags, not by surfacing, so the ship is put back at the
    // waterline before the next case.
    m_transform->SetPosition(glm::vec3(0.0f));
    m_frames.Set(c.frame);
    Tap(GLFW_KEY_SPACE);
    // Measured after the tap, so the frames the tap itself runs do not count towards the depth.
    const float start = Height();
    // Half a second is 32 frames of 1/64 s or 8 frames of 1/16 s, and both must sink 15 x 0.5 =
    // 7.5.
    Frames(static_cast<int>(0.5f / c.frame));
    EXPECT_NEAR(Height() - start, -7.5f, 1e-3f);
    m_phantom->m_diving = false;
    m_phantom->m_diveReady = true;
  }
}

TEST_F(PhantomGalleonTest, PressingUnderWaterSurfacesAndACrusherStopsTheRun) {
  Tap(GLFW_KEY_SPACE);
  Seconds(3.1f);
  ASSERT_LE(Height(), PhantomGalleon::kDiveDepth);
  Tap(GLFW_KEY_SPACE);
  EXPECT_TRUE(m_phantom->m_surfaceRequested);
  EXPECT_TRUE(m_phantom->m_surfacing);
  Seconds(5.0f);
  EXPECT_FALSE(m_phantom->m_diving);

  // Waits out the recharge, without which the next tap would start no dive.
  Seconds(10.0f);
  Tap(GLFW_KEY_SPACE);
  Seconds(3.1f);
  Touch(m_ship, MakeThing("Crusher", {"CollisionListener", "Crushable"}));
  // The crusher works by zeroing the speed itself, so the configured value has to come back once
  // the dive ends, as checked last.
  EXPECT_EQ(m_phantom->m_submergedSpeed, 0.0f);
  Frame();
  EXPECT_TRUE(m_phantom->m_surfacing);
  ExpectNear(m_body->m_velocity, glm::vec3(0.0f), 1e-5f);
  Seconds(5.0f);
  EXPECT_FALSE(m_phantom->m_diving);
  EXPECT_EQ(m_phantom->m_submergedSpeed, 225.0f) << "the next dive runs at the configured speed";
}

TEST_F(PhantomGalleonTest, ASinkingShipCannotStartADiveAndARespawnMakesOneReady) {
  BoatStats* stats = m_ship->GetComponent<BoatStats>();
  stats->TakeDamage(stats->m_maxHealth + 1.0f);
  ASSERT_FALSE(stats->m_alive);
  Tap(GLFW_KEY_SPACE);
  EXPECT_FALSE(m_phantom->m_diving);
  EXPECT_TRUE(m_phantom->m_wasDead);
  stats->m_alive = true;
  // Cleared by hand so that the readiness seen after the next frame can come only from the
  // respawn.
  m_phantom->m_diveReady = false;
  Frame();
  EXPECT_TRUE(m_phantom->m_diveReady);
  EXPECT_FALSE(m_phantom->m_wasDead);
}

TEST_F(PhantomGalleonTest, ItParksItsOwnChaliceAndFiresTheBroadside) {
  const std::vector<GameObject*> chalices = Named("ChalicePhantomGalleon");
  ASSERT_EQ(chalices.size(), 1u);
  EXPECT_EQ(chalices[0]->GetComponent<Chalice>()->m_id, 1);
  EXPECT_TRUE(Named("Warning").empty()) << "no mortar";
  EXPECT_EQ(m_ship->children.size(), 6u);
  Hold(GLFW_KEY_LEFT);
  Frame();
  Tap(GLFW_KEY_N);
  EXPECT_EQ(Named("CannonBallPlayer0").size(), 11u);
}

TEST_F(PhantomGalleonTest, KeysRoundTripAndThePanelDrawsHeadless) {
  nlohmann::json value = {{"Bullet damage", 70.0}, {"Summerged speed", 150.0}};
  m_phantom->FromJson(value);
  EXPECT_EQ(m_phantom->m_submergedSpeed, 150.0f);
  nlohmann::json written;
  m_phantom->ToJson(written);
  EXPECT_EQ(written, value);
  HeadlessImGui imgui;
  imgui.Frame([this] { m_phantom->Edit(); });
}
}  // namespace
