/*
 * Checks the junk's two weapons, the rocket volley and the flames, together with the blast a
 * rocket leaves and the parts and panels of the ship. Input is written into the fixture's pads and
 * keys and takes effect at the next frame, while damage comes from collision events that the tests
 * publish themselves. Timing therefore depends on stepped frames and damage on published contacts,
 * and a test has to supply both. Other ships serve as targets, since junks are spared by blasts
 * and flames.
 */
#include "Gameplay/Junk.h"

#include <gtest/gtest.h>

#include "Gameplay/Bullet.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/Firework.h"
#include "Gameplay/FireworkExplosion.h"
#include "Gameplay/Flamethrower.h"
#include "Gameplay/Projectiles.h"
#include "Graphics/ParticleSystem.h"
#include "support/HeadlessImGui.h"
#include "support/VectorExpect.h"
#include "support/WeaponFixture.h"

namespace {
// "Player0", a junk heading +x on pad 0 and the keyboard.
class JunkTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    if (IsSkipped()) return;
    m_ship = MakeShip("Player0", "Junk", 0);
    m_junk = m_ship->GetComponent<Junk>();
  }
  // A trigger rests at -1, not 0, and reads 1 when fully pulled.
  void Pull(PadAxis trigger, bool pulled) { m_pads[0].axes[static_cast<int>(trigger)] = pulled ? 1.0f : -1.0f; }
  size_t Rockets() const { return Named("FireworkPlayer0").size(); }
  // Each frame of contact between the flame range and other, for seconds.
  void Burn(GameObject* other, float seconds) {
    // Adding 0.5 rounds to the nearest whole frame, as a quotient just under 64 would otherwise be
    // cut to 63. Each pass gives one contact, so one second at 85 damage per second adds up to 85.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
      Frame();
      EventManager::GetInstance().Publish(CollisionPersistedEvent(m_junk->m_flameRange, other));
    }
  }
  ParticleSystem& Flames() const { return *m_junk->m_flameRange->GetComponent<ParticleSystem>(); }

  GameObject* m_ship = nullptr;
  Junk* m_junk = nullptr;
};

TEST_F(JunkTest, AVolleyIsThreeRocketsAQuarterSecondApartThenTheAimEnds) {
  m_pads[0].present = true;
  Pull(PadAxis::LeftTrigger, true);
  Frame();
  ASSERT_TRUE(m_junk->m_aiming);
  EXPECT_FALSE(DebugDraw::GetInstance().GetItems().empty()) << "the flight path";
  // The aim outlasts the left trigger, so the right one can fire after the left is let go.
  Pull(PadAxis::LeftTrigger, false);
  Pull(PadAxis::RightTrigger, true);
  Frame();
  EXPECT_EQ(Rockets(), 0u) << "the match's first request only arms the volley";
  std::vector<int> launchFrames;
  // At most 64 frames, or one second, are tried, so a volley that never completes fails the count
  // below rather than looping forever.
  for (int frame = 0; frame < 64 && launchFrames.size() < 3; ++frame) {
    const size_t before = Rockets();
    Frame();
    if (Rockets() > before) launchFrames.push_back(frame);
  }
  ASSERT_EQ(launchFrames.size(), 3u);
  EXPECT_EQ(launchFrames[0], 0) << "the next frame of the request";
  // A quarter of a second is 16 frames; the tolerance of one and a half frames allows for a launch
  // falling on the frame before or after.
  EXPECT_NEAR((launchFrames[1] - launchFrames[0]) * kFrame, 0.25f, 1.5f * kFrame);
  EXPECT_NEAR((launchFrames[2] - launchFrames[1]) * kFrame, 0.25f, 1.5f * kFrame);
  EXPECT_FALSE(m_junk->m_aiming);
  const GameObject* rocket = Named("FireworkPlayer0").front();
  EXPECT_EQ(rocket->GetComponent<Bullet>()->m_damage, 117.0f);
  ExpectNear(PositionOf(rocket), {0.0f, 5.0f, 0.0f});
  EXPECT_GT(rocket->GetComponent<RigidBody>()->m_velocity.y, 0.0f);

  // The next volley needs 2 s: aiming and firing at once launches nothing yet.
  Pull(PadAxis::LeftTrigger, true);
  Frames(10);
  EXPECT_EQ(Rockets(), 3u);
  // With the 10 frames above, the wait runs 10 frames past the 2 s. The second rocket of a volley
  // comes 16 frames after the first, so just one is added.
  Seconds(2.0f);
  EXPECT_EQ(Rockets(), 4u);
}

TEST_F(JunkTest, ARocketSetsItsBlastOffOnTheSeaAndOnShipsButNotOnJunks) {
  GameObject* galleon = MakeShip("Player1", "Galleon", 1, {80.0f, 0.0f, 0.0f});
  GameObject* otherJunk = MakeShip("Player2", "Junk", 2, {-80.0f, 0.0f, 0.0f});
  struct Case {
    const char* name;
    GameObject* hit;
    bool blast;
    float damage;
  };
  const Case cases[] = {{"the sea", nullptr, true, 0.0f}, {"another junk", otherJunk, false, 117.0f},
                        {"a galleon", galleon, true, 117.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec3 landing(30.0f, 1.0f, -20.0f);
    GameObject* rocket = SpawnFirework(landing, glm::vec3(0.0f, -10.0f, 0.0f), "FireworkPlayer0", *m_space, 117.0f);
    ASSERT_NE(rocket->GetComponent<Firework>(), nullptr);
    const float health = c.hit ? c.hit->GetComponent<BoatStats>()->m_health : 0.0f;
    // The sea is a contact with a null object, which is why the health checks around this line are
    // skipped for it.
    Touch(rocket, c.hit);
    if (c.hit) {
      EXPECT_EQ(c.hit->GetComponent<BoatStats>()->m_health, health - c.damage);
    }
    // Blasts are looked up before the next frame: they exist as soon as the rocket hits, whereas
    // the rocket itself is gone only after that frame.
    const std::vector<GameObject*> blasts = Named("FireworkExplosion");
    ASSERT_EQ(blasts.size(), c.blast ? 1u : 0u);
    Frame();
    EXPECT_TRUE(Named("FireworkPlayer0").empty()) << "the rocket is spent";
    // A junk takes the rocket's 117 damage but sets off no blast, so there is nothing further to
    // look at.
    if (!c.blast) continue;
    ExpectNear(PositionOf(blasts[0]), landing);
    EXPECT_TRUE(blasts[0]->GetComponent<FireworkExplosion>()->m_active);
    EXPECT_TRUE(blasts[0]->GetComponent<ParticleSystem>()->emitting);
    // Waiting the blast out also clears the way for the next case, which expects to find exactly
    // one or none.
    Seconds(1.1f);
    EXPECT_TRUE(Named("FireworkExplosion").empty()) << "gone a second later";
  }
}

TEST_F(JunkTest, OnlyAnActiveFireworkBlastHurtsAndNeverAJunk) {
  GameObject* galleon = MakeShip("Player1", "Galleon", 1, {80.0f, 0.0f, 0.0f});
  BoatStats* stats = galleon->GetComponent<BoatStats>();
  GameObject* blast = m_space->CreateObject(Firework::kExplosionArchetype);
  FireworkExplosion* explosion = blast->GetComponent<FireworkExplosion>();
  ASSERT_NE(explosion, nullptr);
  const float health = stats->m_health;
  Touch(blast, galleon);
  EXPECT_EQ(stats->m_health, health) << "an idle blast does nothing";
  // 100 frames are about 1.6 s, longer than an active blast lasts.
  Frames(100);
  EXPECT_TRUE(blast->alive) << "nor does it run down";
  explosion->Activate();
  Touch(blast, galleon);
  // One contact costs the blast's damage times 1/64 s, which makes the value a rate per second. No
  // frame passes after Activate, so the blast is still active for the junk's turn below.
  EXPECT_NEAR(stats->m_health, health - explosion->m_damage * kFrame, 1e-3f) << "a frame's share of its damage";
  const float junkHealth = m_ship->GetComponent<BoatStats>()->m_health;
  Touch(blast, m_ship);
  EXPECT_EQ(m_ship->GetComponent<BoatStats>()->m_health, junkHealth);
}

TEST_F(JunkTest, TheFlamesBurnOtherShipsAtTheirRatePerSecondAfterTheFirstCooldown) {
  GameObject* galleon = MakeShip("Player1", "Galleon", 1, {50.0f, 0.0f, 0.0f});
  GameObject* otherJunk = MakeShip("Player2", "Junk", 2, {50.0f, 0.0f, 0.0f});
  ASSERT_NE(m_junk->m_flameRange, nullptr);
  EXPECT_EQ(m_junk->m_flameRange->parent, m_ship);
  EXPECT_FALSE(Flames().emitting);
  Hold(GLFW_KEY_SPACE);
  Seconds(9.9f);
  EXPECT_FALSE(m_junk->m_flamesOn) << "cooling down for the first 10 s";
  // This brings the total to 10.1 s, just past the cooldown, with the key held all along.
  Seconds(0.2f);
  ASSERT_TRUE(m_junk->m_flamesOn);
  EXPECT_TRUE(Flames().emitting);
  // The range sits 50 ahead of the bow and 5 up.
  ExpectNear(PositionOf(m_junk->m_flameRange), {50.0f, 5.0f, 0.0f});

  BoatStats* stats = galleon->GetComponent<BoatStats>();
  const float health = stats->m_health;
  const float junkHealth = otherJunk->GetComponent<BoatStats>()->m_health;
  // Both burns run with the flames on, so they use up 2 s of flame time although only the galleon
  // is hurt.
  Burn(galleon, 1.0f);
  Burn(otherJunk, 1.0f);
  EXPECT_NEAR(stats->m_health, health - 85.0f, 0.01f);
  EXPECT_EQ(otherJunk->GetComponent<BoatStats>()->m_health, junkHealth);

  // Let go: no more flames nor damage; the flame time left stays for the next burn.
  Release(GLFW_KEY_SPACE);
  Frame();
  EXPECT_FALSE(m_junk->m_flamesOn);
  EXPECT_FALSE(Flames().emitting);
  Burn(galleon, 0.5f);
  EXPECT_NEAR(stats->m_health, health - 85.0f, 0.01f);
  // Of the 15 s, about 0.1 s went by before the burns and 2 s during them. The half second after
  // the release takes nothing away.
  EXPECT_NEAR(m_junk->m_flameTime, 15.0f - 2.1f, 0.1f);
}

TEST_F(JunkTest, AnyPlayersFlamesStopWhenLetGo) {
  GameObject* second = MakeShip("Player1", "Junk", 1, {0.0f, 0.0f, 300.0f});
  Junk* junk = second->GetComponent<Junk>();
  m_pads[1].present = true;
  Seconds(10.0f);
  // The second player's ship answers to pad 1 and its Y button, while the first player's keyboard
  // stays untouched.
  m_pads[1].buttons[static_cast<int>(PadButton::Y)] = true;
  Frames(2);
  ASSERT_TRUE(junk->m_flamesOn);
  m_pads[1].buttons[static_cast<int>(PadButton::Y)] = false;
  Frame();
  EXPECT_FALSE(junk->m_flamesOn);
}

TEST_F(JunkTest, ASunkJunkBurnsNothingAndComesBackWithItsFlamesOffAndCooling) {
  GameObject* galleon = MakeShip("Player1", "Galleon", 1, {50.0f, 0.0f, 0.0f});
  Hold(GLFW_KEY_SPACE);
  Seconds(10.2f);
  ASSERT_TRUE(m_junk->m_flamesOn);
  BoatStats& stats = *m_ship->GetComponent<BoatStats>();
  stats.m_alive = false;
  Frame();
  EXPECT_FALSE(m_junk->m_flamesOn);
  EXPECT_FALSE(Flames().emitting);
  const float health = galleon->GetComponent<BoatStats>()->m_health;
  // The key is still held and the contacts go on, so the sunk ship alone is what stops the damage.
  Burn(galleon, 1.0f);
  EXPECT_EQ(galleon->GetComponent<BoatStats>()->m_health, health);
  stats.m_alive = true;
  // The cooldown starts over at the respawn. Had it run while the ship was sunk, the second spent
  // burning plus these 9.9 s would already exceed 10 s and the flames would be on.
  Seconds(9.9f);
  EXPECT_FALSE(m_junk->m_flamesOn) << "10 s of cooldown after the respawn";
  EXPECT_FALSE(Flames().emitting);
  Seconds(0.2f);
  EXPECT_TRUE(m_junk->m_flamesOn);
}

TEST_F(JunkTest, PartsParkedChaliceKeysAndPanels) {
  ASSERT_EQ(m_ship->children.size(), 5u) << "three sails, the rudder and the flame range";
  // Each part has to be found, as the steering check below turns entries of this list: 0 is the
  // front sail and 3 the rudder.
  for (Transform* part : m_junk->m_parts) EXPECT_NE(part, nullptr);
  EXPECT_EQ(Named("ChaliceJunk")[0]->GetComponent<Chalice>()->m_id, 3);
  m_pads[0].present = true;
  m_pads[0].axes[static_cast<int>(PadAxis::LeftX)] = 1.0f;
  Seconds(1.0f);
  EXPECT_LT(m_junk->m_parts[0]->rotation.y, -20.0f) << "the front sail swings against the steering";
  EXPECT_GT(m_junk->m_parts[3]->rotation.y, 20.0f) << "the rudder with it";

  nlohmann::json value = {{"FireworkDmg", 100.0}, {"flameRangeDamage", 80.0}, {"FireworkExplosion", 90.0}};
  m_junk->FromJson(value);
  nlohmann::json written;
  m_junk->ToJson(written);
  // Equality of the whole object means that the three keys come back with their values and that no
  // other key is written.
  EXPECT_EQ(written, value);
  Flamethrower& flames = *m_junk->m_flameRange->GetComponent<Flamethrower>();
  nlohmann::json flameKeys = {{"FlameRangeDmg", 70.0}};
  flames.FromJson(flameKeys);
  EXPECT_EQ(flames.m_damagePerSecond, 70.0f);
  // The blast and the rocket are made just to have their panels drawn; the rocket has no speed and
  // hits nothing.
  GameObject* blast = m_space->CreateObject(Firework::kExplosionArchetype);
  GameObject* rocket = SpawnFirework(glm::vec3(0.0f), glm::vec3(0.0f), "FireworkPlayer0", *m_space, 117.0f);
  HeadlessImGui imgui;
  // Panels can be drawn only inside an ImGui frame. Nothing is compared here: the test passes if
  // the calls run through.
  imgui.Frame([&] {
    m_junk->Edit();
    flames.Edit();
    blast->GetComponent<FireworkExplosion>()->Edit();
    rocket->GetComponent<Firework>()->Edit();
  });
}
}  // namespace
