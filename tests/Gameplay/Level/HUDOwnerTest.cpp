/*
 * Checks the rules behind the ship display: which icon state, placement, colour and fill follow
 * from given values, and which timers each ship type supplies. The first group calls static
 * functions with plain numbers and needs neither a window nor a ship. The second builds ships from
 * component names, sets their timers or health directly and reads the result back, without
 * stepping a frame. Positions are in pixels from the centre of a viewport with y upward, and a
 * scale is half an element's size.
 */
#include "Gameplay/Level/HUDOwner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "Gameplay/BarrelShooting.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/FastShip.h"
#include "Gameplay/Frigate.h"
#include "Gameplay/Galleon.h"
#include "Gameplay/Junk.h"
#include "Gameplay/PhantomGalleon.h"
#include "Graphics/Window.h"
#include "support/ObjectModelFixture.h"

namespace {
using Icon = HUDOwner::ChaliceIcon;

// The last held icon pulses, and each death makes one more before it pulse. With three held and
// one death, icon 0 is still while 1 and 2 pulse. Icons from the held count up to the threshold
// are empty, and those from the threshold on are left untouched.
TEST(HUDOwnerRulesTest, ChaliceIconsAreStillPulsingOrEmptyWithoutWrappingOnDeaths) {
  const struct Case {
    const char* name;
    int held;
    std::int64_t deaths;
    int threshold;
    std::vector<Icon> icons;  // icons 0 to 5
  } cases[] = {
      {"one player, one held", 1, 0, 3, {Icon::Pulsing, Icon::Empty, Icon::Empty, Icon::Untouched, Icon::Untouched, Icon::Untouched}},
      {"three held, no death", 3, 0, 6, {Icon::Still, Icon::Still, Icon::Pulsing, Icon::Empty, Icon::Empty, Icon::Empty}},
      {"three held, one death", 3, 1, 6, {Icon::Still, Icon::Pulsing, Icon::Pulsing, Icon::Empty, Icon::Empty, Icon::Empty}},
      {"three held, five deaths", 3, 5, 6, {Icon::Pulsing, Icon::Pulsing, Icon::Pulsing, Icon::Empty, Icon::Empty, Icon::Empty}},
      {"deaths beyond any count", 2, INT64_MAX, 3, {Icon::Pulsing, Icon::Pulsing, Icon::Empty, Icon::Untouched, Icon::Untouched, Icon::Untouched}},
      {"none held", 0, 0, 4, {Icon::Empty, Icon::Empty, Icon::Empty, Icon::Empty, Icon::Untouched, Icon::Untouched}},
      {"four players, all six to fill", 6, 0, 6, {Icon::Still, Icon::Still, Icon::Still, Icon::Still, Icon::Still, Icon::Pulsing}},
  };
  // The case with INT64_MAX deaths guards the arithmetic: adding one to that count would overflow,
  // yet both held icons must simply pulse.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Icon> icons;
    for (int i = 0; i < HUDOwner::kChaliceIcons; ++i)
      icons.push_back(HUDOwner::ClassifyChaliceIcon(i, c.held, c.deaths, c.threshold));
    EXPECT_EQ(icons, c.icons);
  }
}

// Every element of the display lies inside its viewport and in front of the far plane, for every split screen.
TEST(HUDOwnerRulesTest, TheLayoutFitsEveryViewportOfOneToFourPlayersAtFullHdAndAnOddSize) {
  // The second size is odd both ways, so halving it for a split screen leaves a remainder.
  const struct Size {
    unsigned int width, height;
  } sizes[] = {{1920, 1080}, {1367, 769}};
  for (const Size& size : sizes) {
    for (unsigned int players = 1; players <= 4; ++players) {
      for (const auto& [name, viewport] : Window::LayoutViewports(size.width, size.height, players)) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " " +
                     std::to_string(players) + " players, " + name);
        const float w = static_cast<float>(viewport.width), h = static_cast<float>(viewport.height);
        ASSERT_GT(w, 0.0f);
        std::vector<HUDOwner::Placement> all;
        // The icons are placed as pulsing at 0.4, close to the moment when they are largest.
        for (int i = 0; i < HUDOwner::kChaliceIcons; ++i) all.push_back(HUDOwner::ChaliceIconPlacement(i, w, h, true, 0.4f));
        all.push_back(HUDOwner::LifeBarBackgroundPlacement(w, h));
        all.push_back(HUDOwner::LifeBarMaxPlacement(w, h));
        all.push_back(HUDOwner::LifeBarCurrentPlacement(1.0f, w, h));
        for (int i = 0; i < HUDOwner::kSkills; ++i) {
          all.push_back(HUDOwner::SkillIconPlacement(i, w, h));
          all.push_back(HUDOwner::CooldownBarPlacement(i, 1.0f, w, h));
        }
        for (int i = 0; i < HUDOwner::kSpeedArrows; ++i) all.push_back(HUDOwner::SpeedArrowPlacement(i, w, h));
        const glm::mat4 projection = HUDOwner::Projection(w, h);
        for (const HUDOwner::Placement& element : all) {
          // The x and y of a visible point lie between -1 and 1 here. They are compared without
          // dividing by w, which suits an orthographic projection.
          const glm::vec4 clip = projection * glm::vec4(element.position, 1.0f);
          EXPECT_LE(std::fabs(clip.x), 1.0f);
          EXPECT_LE(std::fabs(clip.y), 1.0f);
          EXPECT_GT(clip.z, -1.0f);
          EXPECT_LT(clip.z, -0.99f) << "just behind the near plane, in front of everything";
        }
        // The full current bar lies in front of the maximum bar and covers it.
        EXPECT_GT(HUDOwner::LifeBarCurrentPlacement(1.0f, w, h).scale.x, HUDOwner::LifeBarMaxPlacement(w, h).scale.x);
      }
    }
  }
}

TEST(HUDOwnerRulesTest, TheLayoutOfAHalfScreenViewportHasItsPixelPlaces) {
  // Two players at 1920 by 1080: each viewport is 1920 by 540.
  const float w = 1920.0f, h = 540.0f;
  // The first icon sits 48 pixels from the left edge, -960 + 48 = -912, and 100 above the bottom,
  // -270 + 100 = -170.
  const HUDOwner::Placement icon = HUDOwner::ChaliceIconPlacement(0, w, h, false, 0.0f);
  EXPECT_NEAR(icon.position.x, -912.0f, 1e-3f);
  EXPECT_NEAR(icon.position.y, -170.0f, 1e-3f);
  EXPECT_NEAR(icon.scale.x, 20.0f, 1e-3f);
  // Icons are 80 pixels apart: -912 + 2 * 80 = -752.
  EXPECT_NEAR(HUDOwner::ChaliceIconPlacement(2, w, h, false, 0.0f).position.x, -752.0f, 1e-3f);
  // A pulsing icon grows and shrinks by an eighth.
  EXPECT_NEAR(HUDOwner::ChaliceIconPlacement(0, w, h, true, 0.3926991f).scale.x, 22.5f, 1e-3f);
  // 0.06875 * 1920 * 1.6 is 211.2, which puts the second skill icon at x = -148.8.
  EXPECT_NEAR(HUDOwner::SkillIconPlacement(1, w, h).position.x, 0.06875f * w * 1.6f - 360.0f, 1e-3f);
  // The cooldown bar stands on a fixed foot and grows upward with its fill.
  for (const float fill : {0.0f, 0.25f, 1.0f}) {
    const HUDOwner::Placement bar = HUDOwner::CooldownBarPlacement(0, fill, w, h);
    // Centre minus half the height gives the foot, at 54 - 270 = -216 for each fill. If the centre
    // stayed put instead, the bar would grow both ways.
    EXPECT_NEAR(bar.position.y - bar.scale.y, 0.028125f * w - h / 2.0f, 1e-3f) << fill;
  }
  // The current bar's left end stays near the maximum bar's as health falls.
  const HUDOwner::Placement full = HUDOwner::LifeBarCurrentPlacement(1.0f, w, h);
  const HUDOwner::Placement half = HUDOwner::LifeBarCurrentPlacement(0.5f, w, h);
  // The tolerance is 5 % of 500 pixels, so the left end may shift by 25 pixels between full and
  // half health.
  EXPECT_NEAR(full.position.x - full.scale.x, half.position.x - half.scale.x, 0.05f * w * 0.26041666f);
}

TEST(HUDOwnerRulesTest, CooldownColoursTurnFromDarkRedThroughYellowToGreen) {
  const glm::vec4 darkRed{0.588f, 0.157f, 0.0f, 1.0f}, yellow{1.0f, 0.898f, 0.149f, 1.0f},
      green{0.047f, 0.588f, 0.0f, 1.0f};
  const struct Case {
    // The recharge time is 1 s in these cases, so the elapsed time is also the fraction. Yellow
    // begins at 0.33 and still holds at 0.66; anything above is green, including times past the
    // full recharge.
    float elapsed;
    glm::vec4 colour;
  } cases[] = {{0.0f, darkRed}, {0.32f, darkRed}, {0.33f, yellow}, {0.66f, yellow}, {0.67f, green}, {1.5f, green}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    // The fields are recharge time, elapsed time and readiness. Readiness stays false even for
    // green, so the colour follows from the times alone.
    EXPECT_EQ(HUDOwner::CooldownColour({1.0f, c.elapsed, false}), c.colour);
  }
  // A weapon without a recharge time counts as recharged.
  EXPECT_EQ(HUDOwner::CooldownColour({0.0f, 0.0f, false}), green);
  // A zero recharge time would mean dividing 0 by 0, so it has to count as full. Below, 9 of 4
  // seconds is held at 1, and 1 of 4 gives 0.25.
  EXPECT_FLOAT_EQ(HUDOwner::Fill({0.0f, 0.0f, false}), 1.0f);
  EXPECT_FLOAT_EQ(HUDOwner::Fill({4.0f, 9.0f, true}), 1.0f);
  EXPECT_FLOAT_EQ(HUDOwner::Fill({4.0f, 1.0f, false}), 0.25f);
}

TEST(HUDOwnerRulesTest, GearArrowsAreYellowOrangeAndDarkRed) {
  EXPECT_EQ(HUDOwner::SpeedArrowColour(0), glm::vec4(1.0f, 0.898f, 0.149f, 1.0f));
  // The middle arrow is the mean of the outer two, rounded to three places: (1 + 0.588) / 2 =
  // 0.794 for red.
  EXPECT_EQ(HUDOwner::SpeedArrowColour(1), glm::vec4(0.794f, 0.528f, 0.075f, 1.0f));
  EXPECT_EQ(HUDOwner::SpeedArrowColour(2), glm::vec4(0.588f, 0.157f, 0.0f, 1.0f));
}

class HUDOwnerShipTest : public ObjectModelTest {
 protected:
  // Builds a ship in a space of its own from registered type names. The components are not
  // initialized here, so a test sets the fields it relies on.
  GameObject* Ship(const std::vector<std::string>& typeNames) {
    GameObject* ship = MakeObject("Player0", MakeSpace());
    for (const std::string& typeName : typeNames) Attach<IComp>(ship, typeName);
    return ship;
  }
};

// Some timers count up to the recharge time and others down to zero, and the fill has to rise in
// both cases. A broadside timer at 1 of 2 s gives 0.5, and so does a torpedo cooldown with 3.5 of
// 7 s left.
TEST_F(HUDOwnerShipTest, ReadinessAndFillFollowEachShipTypesTimers) {
  const struct Case {
    const char* name;
    std::vector<std::string> components;
    // A function sets up each case because the timers belong to different component types and
    // cannot share one field.
    std::function<void(GameObject&)> set;
    bool ready0, ready1;
    float fill0, fill1;
    std::vector<std::string> meshes;
  } cases[] = {
      {"galleon: broadside recharging, mortar ready", {"Galleon"},
       [](GameObject& s) { s.GetComponent<Galleon>()->m_broadsideTimer = 1.0f; }, false, true, 0.5f, 1.0f,
       {"data/meshes/CannonShotHUD.obj", "data/meshes/MortarShotHUD.obj"}},
      {"trireme: barrel recharging, dash full", {"FastShip", "BarrelShooting"},
       [](GameObject& s) {
         // Barrels and dash are separate components of the same ship: 1 of 4 s gives the first
         // skill 0.25, while a charge of 4 fills the second. Without barrels the first skill stays
         // at 0 and is not ready, but keeps its icon.
         auto* barrels = s.GetComponent<BarrelShooting>();
         barrels->m_ready = false;
         barrels->m_timer = 1.0f;
         s.GetComponent<FastShip>()->m_dashCharge = 4.0f;
       },
       false, true, 0.25f, 1.0f, {"data/meshes/TrirremeBarrelHUD.obj", "data/meshes/TrirremeDashHUD.obj"}},
      {"trireme without barrels", {"FastShip"},
       [](GameObject& s) { s.GetComponent<FastShip>()->m_dashCharge = 1.0f; }, false, false, 0.0f, 0.25f,
       {"data/meshes/TrirremeBarrelHUD.obj", "data/meshes/TrirremeDashHUD.obj"}},
      {"frigate: torpedo out", {"Frigate"},
       [](GameObject& s) { s.GetComponent<Frigate>()->m_torpedoCooldownTimer = 3.5f; }, true, false, 1.0f, 0.5f,
       {"data/meshes/FrigateShotHUD.obj", "data/meshes/FrigateTorpedoHUD.obj"}},
      {"phantom: dive just used", {"PhantomGalleon"},
       [](GameObject& s) { s.GetComponent<PhantomGalleon>()->m_diveCooldownTimer = 10.0f; }, true, false, 1.0f, 0.0f,
       {"data/meshes/CannonShotHUD.obj", "data/meshes/PhantomDiveHUD.obj"}},
      {"phantom: dive recharged", {"PhantomGalleon"},
       [](GameObject& s) { s.GetComponent<PhantomGalleon>()->m_diveCooldownTimer = 0.0f; }, true, true, 1.0f, 1.0f,
       {"data/meshes/CannonShotHUD.obj", "data/meshes/PhantomDiveHUD.obj"}},
      {"junk: flames cooling, volley recharging", {"Junk"},
       [](GameObject& s) {
         auto* junk = s.GetComponent<Junk>();
         // The two timers run opposite ways: the volley has 0.5 of 2 s behind it, a fill of 0.25,
         // and the flames have 2.5 of 10 s to go, a fill of 0.75.
         junk->m_volleyTimer = 0.5f;
         junk->m_flameCooldownTimer = 2.5f;
       },
       false, false, 0.25f, 0.75f, {"data/meshes/JunkFireworkHUD.obj", "data/meshes/JunkFlamethrower.obj"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* ship = Ship(c.components);
    c.set(*ship);
    const auto cooldowns = HUDOwner::Cooldowns(*ship);
    // The optional is empty for an unknown ship, so the test stops here before it is read.
    ASSERT_TRUE(cooldowns.has_value());
    EXPECT_EQ((*cooldowns)[0].ready, c.ready0);
    EXPECT_EQ((*cooldowns)[1].ready, c.ready1);
    EXPECT_NEAR(HUDOwner::Fill((*cooldowns)[0]), c.fill0, 1e-5f);
    EXPECT_NEAR(HUDOwner::Fill((*cooldowns)[1]), c.fill1, 1e-5f);
    EXPECT_EQ(HUDOwner::SkillIconMeshes(*ship), c.meshes);
    // Each case makes another "Player0", so the last one is removed first.
    Scene::GetInstance().DestroySpaces();
  }
  // An object without any ship component has no skills: it yields no cooldowns and no meshes
  // rather than a default pair.
  GameObject* plain = Ship({});
  EXPECT_FALSE(HUDOwner::Cooldowns(*plain).has_value());
  EXPECT_TRUE(HUDOwner::SkillIconMeshes(*plain).empty());
}

// The ratio uses the displayed health, 150 of 300 here. Zero stands in for it when the ship is
// sunk, when the maximum is zero and when there are no stats to read.
TEST_F(HUDOwnerShipTest, TheHealthShownIsGuardedAgainstANullMaximumAndASunkShip) {
  GameObject* ship = Ship({"BoatStats"});
  BoatStats& stats = *ship->GetComponent<BoatStats>();
  stats.m_maxHealth = 300.0f;
  stats.m_displayedHealth = 150.0f;
  stats.m_alive = true;
  EXPECT_FLOAT_EQ(HUDOwner::HealthRatio(*ship), 0.5f);
  stats.m_alive = false;
  EXPECT_FLOAT_EQ(HUDOwner::HealthRatio(*ship), 0.0f);
  // Set back to alive so that the zero maximum alone accounts for the next result, which would
  // otherwise be a division by zero.
  stats.m_alive = true;
  stats.m_maxHealth = 0.0f;
  EXPECT_FLOAT_EQ(HUDOwner::HealthRatio(*ship), 0.0f);
  EXPECT_FLOAT_EQ(HUDOwner::HealthRatio(*Ship({})), 0.0f);
}

TEST_F(HUDOwnerShipTest, OwnersAreListedFromConstructionToDestructionInOrder) {
  // Owners made elsewhere may already be listed, so the sizes and positions below count from here.
  const size_t before = HUDOwner::GetAll().size();
  GameObject* ship = Ship({"HUDOwner"});
  auto* first = ship->GetComponent<HUDOwner>();
  // This one belongs to no object, which shows that construction alone enters it in the list. For
  // the same reason it has to be destroyed by hand, while the first goes with its space.
  auto* second = dynamic_cast<HUDOwner*>(Factory::GetInstance().Create("HUDOwner"));
  ASSERT_EQ(HUDOwner::GetAll().size(), before + 2);
  EXPECT_EQ(HUDOwner::GetAll()[before], first);
  EXPECT_EQ(HUDOwner::GetAll()[before + 1], second);
  Factory::GetInstance().Destroy(second);
  Scene::GetInstance().DestroySpaces();
  EXPECT_EQ(HUDOwner::GetAll().size(), before);
}
}  // namespace
