/*
 * Drives a trireme with simulated keys and checks its dash: charge, speed, camera view, ram damage
 * and rowing oars. Holding the key spends the charge while the ship is driven; running out,
 * letting go or ramming a ship ends the dash, and the next one has to wait for a full recharge.
 * Frames last 1/64 s, so the four seconds of charge equal 256 driven frames.
 */
#include "Gameplay/FastShip.h"

#include <gtest/gtest.h>

#include "Gameplay/BarrelShooting.h"
#include "Gameplay/Chalice.h"
#include "support/HeadlessImGui.h"
#include "support/VectorExpect.h"
#include "support/WeaponFixture.h"

namespace {
// "Player0", a trireme heading +x on pad 0 and the keyboard.
class FastShipTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    if (IsSkipped()) return;
    m_ship = MakeShip("Player0", "FastShip", 0);
    m_dash = m_ship->GetComponent<FastShip>();
    // The player owns the camera, and this pointer only borrows it. It is null if the camera is of
    // another type.
    m_camera = dynamic_cast<SphericalCamera*>(GameManager::GetInstance().FindPlayer("Player0")->m_followCamera.get());
  }
  // Frames in which the dash drives the ship, out of count.
  int DrivenFrames(int count) {
    int driven = 0;
    for (int i = 0; i < count; ++i) {
      Frame();
      if (m_dash->m_dashing) ++driven;
    }
    return driven;
  }

  GameObject* m_ship = nullptr;
  FastShip* m_dash = nullptr;
  SphericalCamera* m_camera = nullptr;
};

TEST_F(FastShipTest, HoldingTheDashDrivesTheShipForTheWholeChargeThenItRechargesToFull) {
  EXPECT_FLOAT_EQ(m_dash->m_dashCharge, 4.0f) << "full at once";
  m_ship->GetComponent<Transform>()->rotation.y = 90.0f;
  Hold(GLFW_KEY_SPACE);
  Frame();
  ASSERT_TRUE(m_dash->m_dashing);
  // Heading -z at yaw 90: 225 along it.
  ExpectNear(m_ship->GetComponent<RigidBody>()->m_velocity, {0.0f, 0.0f, -225.0f}, 1e-3f);
  Frames(24);
  EXPECT_GT(m_camera->fov, 100.0f) << "the view widens toward 125 over 0.75 s";
  // Counts the first frame and the 24 after it. The loop then adds the frames that still end in a
  // dash.
  int driven = 25;
  while (m_dash->m_dashing && driven < 1000) {
    Frame();
    if (m_dash->m_dashing) ++driven;
  }
  EXPECT_EQ(driven, 256) << "four seconds of 1/64";
  EXPECT_FALSE(m_dash->m_dashReady);
  // The key stays down after the charge is spent, to show that holding it does not start another
  // dash.
  Frames(20);
  Release(GLFW_KEY_SPACE);
  Frame();
  Seconds(0.5f);
  EXPECT_NEAR(m_camera->fov, 60.0f, 1e-3f) << "back to the normal view";

  // Spent: 4 s of recharge (counted from the end of the drive) and one more frame before the next dash.
  int recharge = 1 + 20 + 1 + 32;
  while (!m_dash->m_dashReady && recharge < 1000) {
    Frame();
    ++recharge;
  }
  EXPECT_NEAR(recharge, 257, 1);
  Hold(GLFW_KEY_SPACE);
  Frame();
  EXPECT_TRUE(m_dash->m_dashing);
}

TEST_F(FastShipTest, LettingGoEarlySpendsTheWholeCharge) {
  Tap(GLFW_KEY_SPACE);
  EXPECT_FALSE(m_dash->m_dashing);
  EXPECT_FALSE(m_dash->m_dashReady);
  // At most one frame of recharge can have passed since the key was let go.
  EXPECT_LE(m_dash->m_dashCharge, 1.0f / 64.0f) << "recharging from nothing";
  Hold(GLFW_KEY_SPACE);
  // Twenty frames are far short of the recharge, so holding the key must give no driven frame.
  EXPECT_EQ(DrivenFrames(20), 0);
}

TEST_F(FastShipTest, ARamDuringTheDashDealsItsDamageOnceAndEndsIt) {
  GameObject* other = MakeShip("Player1", "", 1, {40.0f, 0.0f, 0.0f});
  BoatStats* stats = other->GetComponent<BoatStats>();
  const float health = stats->m_health;
  BoatMovement* movement = m_ship->GetComponent<BoatMovement>();
  Touch(m_ship, other);
  EXPECT_EQ(stats->m_health, health) << "no damage without a dash";
  EXPECT_TRUE(movement->m_knockedBack) << "the contact stops the ship all the same";

  // The first contact knocked the ship back, so this is cleared to let the dash start and to make
  // the later check meaningful.
  movement->m_knockedBack = false;
  Hold(GLFW_KEY_SPACE);
  Frames(3);
  ASSERT_TRUE(m_dash->m_dashing);
  Touch(m_ship, other);
  EXPECT_EQ(stats->m_health, health - 125.0f);
  EXPECT_FALSE(m_dash->m_dashing);
  EXPECT_EQ(m_dash->m_dashCharge, 0.0f);
  EXPECT_TRUE(movement->m_knockedBack);
  // The ram has already ended the dash, so a repeated contact counts as an ordinary one and does
  // no damage.
  Touch(m_ship, other);
  EXPECT_EQ(stats->m_health, health - 125.0f) << "once";
  Touch(m_ship, MakeThing("Rock"));
  EXPECT_EQ(DrivenFrames(10), 0) << "still held, but spent";
}

TEST_F(FastShipTest, TwelveOarsASideRowWhileDashingAndRestAfter) {
  // The checks below index into both rows of oars, so the test stops here if the count is wrong.
  ASSERT_EQ(m_ship->children.size(), 24u);
  EXPECT_EQ(m_dash->m_rightOars[3]->name, "RightPaddle3");
  EXPECT_EQ(m_dash->m_leftOars[11]->name, "LeftPaddle11");
  // Oars are spaced 1.67 apart going back from x 12, so the fourth one sits at 12 - 5.01 = 6.99.
  ExpectNear(PositionOf(m_dash->m_rightOars[3]), {12.0f - 1.67f * 3.0f, 5.0f, -4.0f});
  EXPECT_FLOAT_EQ(m_dash->m_leftOars[0]->GetComponent<Transform>()->rotation.y, 180.0f);
  EXPECT_EQ(Named("ChaliceFastShip").size(), 1u);
  EXPECT_EQ(Named("ChaliceFastShip")[0]->GetComponent<Chalice>()->m_id, 2);

  Hold(GLFW_KEY_SPACE);
  Seconds(1.0f);
  const Transform* oar = m_dash->m_rightOars[0]->GetComponent<Transform>();
  // At rest an oar sits at z -4; one second of dashing brings it to 5.5 with a tilt of 30 degrees,
  // and one second after the release it is back.
  EXPECT_NEAR(oar->position.z, 5.5f, 1e-4f) << "full stroke";
  EXPECT_NEAR(oar->rotation.x, 30.0f, 1e-3f);
  EXPECT_LT(oar->rotation.z, 0.0f) << "spinning";
  Release(GLFW_KEY_SPACE);
  Seconds(1.0f);
  EXPECT_NEAR(oar->position.z, -4.0f, 1e-4f);
  EXPECT_EQ(oar->rotation.x, 0.0f);
  EXPECT_EQ(oar->rotation.z, 0.0f);
}

TEST_F(FastShipTest, ASunkTriremeNeitherDashesNorDropsBarrels) {
  // Adding the component must succeed, or the empty barrel list at the end would prove nothing.
  ASSERT_TRUE(m_ship->AddComponent(dynamic_cast<IComp*>(Factory::GetInstance().Create("BarrelShooting"))));
  m_ship->GetComponent<BoatStats>()->m_alive = false;
  Hold(GLFW_KEY_SPACE);
  Tap(GLFW_KEY_N);
  EXPECT_FALSE(m_dash->m_dashing);
  EXPECT_TRUE(Named("ExplosiveBarrel").empty());
}

TEST_F(FastShipTest, KeysRoundTripAndThePanelsDrawHeadless) {
  nlohmann::json value = {{"Dash damage", 150.0}, {"Dash velocity", 200.0}, {"Barrel damage", 90.0}};
  m_dash->FromJson(value);
  nlohmann::json written;
  m_dash->ToJson(written);
  EXPECT_EQ(written, value);
  HeadlessImGui imgui;
  imgui.Frame([this] { m_dash->Edit(); });
}
}  // namespace
