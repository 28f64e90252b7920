/*
 * Checks the idle motion that MenuEffect gives its owner, then its flip setting in JSON and in the
 * editor panel. Each update advances the phase m_angle, from which the owner bobs about its base
 * height and the galleon also sways. The motion cases place the transform before calling
 * Initialize and then run frames of a fixed length, so the expected phase can be worked out. The
 * last case draws the panels of the other menus headlessly.
 */
#include "Menus/MenuEffect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Menus/GameMenus.h"
#include "support/HeadlessImGui.h"
#include "support/MenuFixture.h"

namespace {
using MenuEffectTest = MenuTest;

TEST_F(MenuEffectTest, BobsHalfItsAmplitudeAboutTheBaseInAboutPiSeconds) {
  GameObject* buoy = MakeButton(MakeSpace(), "Buoy");
  Transform* transform = buoy->GetComponent<Transform>();
  transform->position = {3.0f, 10.0f, -2.0f};
  auto* effect = Attach<MenuEffect>(buoy, "MenuEffect");
  effect->Initialize();
  // Both start values lie far outside the expected range of 9.5 to 10.5, so the first frame
  // replaces them.
  float lowest = 1000.0f, highest = -1000.0f;
  int fullTurnFrame = -1;
  // 400 frames of 0.01 s make 4 s, longer than one turn of about 3.14 s, so both extremes are
  // reached.
  for (int frame = 1; frame <= 400; ++frame) {
    Run(*effect, 1, 0.01);
    lowest = std::min(lowest, transform->position.y);
    highest = std::max(highest, transform->position.y);
    // The phase gains 0.02 a frame and returns to exactly 0 on passing 2 pi. As 6.283 / 0.02 is
    // about 314.2, frame 315 is the first one past it.
    if (fullTurnFrame < 0 && effect->m_angle == 0.0f) fullTurnFrame = frame;
  }
  EXPECT_NEAR(highest, 10.5f, 1e-3f);
  EXPECT_NEAR(lowest, 9.5f, 1e-3f);
  EXPECT_EQ(fullTurnFrame, 315) << "2 pi at 2 radians a second";
  EXPECT_FLOAT_EQ(transform->position.x, 3.0f);
  EXPECT_FLOAT_EQ(transform->rotation.x, 90.0f) << "only the galleon sways";
}

TEST_F(MenuEffectTest, TheGalleonSwaysAboutZeroOrWithFlipAboutHalfATurn) {
  for (const bool flip : {false, true}) {
    SCOPED_TRACE(flip ? "flip" : "no flip");
    GameObject* galleon = MakeButton(MakeSpace(), "Galleon");
    Transform* transform = galleon->GetComponent<Transform>();
    // Three different angles show how each axis is treated: x sways about its own 10, y keeps its
    // 100, and the 37 in z is dropped in favour of 0 or 180.
    transform->rotation = {10.0f, 100.0f, 37.0f};
    auto* effect = Attach<MenuEffect>(galleon, "MenuEffect");
    effect->m_flip = flip;
    effect->Initialize();
    Run(*effect, 1, 0.1);  // phase 0.2
    // The sine of 0.2 is about 0.199, so x ends near 10.199 and z near 0.199, or 180.199 with
    // flip.
    const float sway = std::sin(0.2f);
    EXPECT_NEAR(transform->rotation.x, 10.0f + sway, 1e-4f);
    EXPECT_FLOAT_EQ(transform->rotation.y, 100.0f);
    EXPECT_NEAR(transform->rotation.z, (flip ? 180.0f : 0.0f) + sway, 1e-4f);
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(MenuEffectTest, FlipIsItsOneKey) {
  MenuEffect effect;
  nlohmann::json empty = nlohmann::json::object();
  effect.m_flip = true;
  effect.FromJson(empty);
  EXPECT_TRUE(effect.m_flip) << "a missing key keeps the value";
  nlohmann::json written;
  effect.ToJson(written);
  EXPECT_EQ(written, nlohmann::json::parse(R"({"flip": true})"));
  MenuEffect read;
  read.FromJson(written);
  EXPECT_TRUE(read.m_flip);
}

TEST_F(MenuEffectTest, AnOwnerWithoutTransformIsLeftAlone) {
  GameObject* bare = MakeObject("Bare", MakeSpace());
  auto* effect = Attach<MenuEffect>(bare, "MenuEffect");
  effect->Initialize();
  Run(*effect, 3);
  // The phase still advances without a Transform, and none is added to the owner.
  EXPECT_GT(effect->m_angle, 0.0f);
  EXPECT_EQ(bare->GetComponent<Transform>(), nullptr);
}
}  // namespace

namespace {
TEST_F(MenuEffectTest, ItsPanelIsTheFlipCheckbox) {
  MenuEffect effect;
  HeadlessImGui imgui;
  ImGuiIO& io = ImGui::GetIO();
  // The checkbox is the panel's first widget, at the window's top left corner.
  const ImVec2 box(ImGui::GetStyle().WindowPadding.x + 4.0f, ImGui::GetStyle().WindowPadding.y + 4.0f);
  // ImGui toggles a checkbox on release, so a click needs three frames: pointer over the box with
  // the button up, then down, then up again.
  for (const bool down : {false, true, false}) {
    io.MousePos = box;
    io.MouseDown[0] = down;
    imgui.Frame([&] { effect.Edit(); });
  }
  EXPECT_TRUE(effect.m_flip);
}

TEST_F(MenuEffectTest, EveryMenuPanelDrawsWithoutABackEnd) {
  HeadlessImGui imgui;
  // Edit is called right after Make, with no Initialize in between, so each panel has to draw from
  // a newly made menu.
  for (const char* typeName : {"MainMenu", "ConfirmationMenu", "ClientMenu", "PlayersTypeMenu", "NumPlayersMenu",
                               "NetworkMenu", "Controls", "CreditsMenu", "LevelSelection"}) {
    SCOPED_TRACE(typeName);
    auto* menu = Make<GameMenus>(typeName);
    ASSERT_NE(menu, nullptr);
    imgui.Frame([&] { menu->Edit(); });
    // The test made this menu itself, so it hands it back to the Factory before the next type.
    Factory::GetInstance().Destroy(menu);
  }
}
}  // namespace
