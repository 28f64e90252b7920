#include <gtest/gtest.h>

#include <memory>

#include "Composition/Transform.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/Level/HUDOwner.h"
#include "Graphics/SphericalCamera.h"
#include "support/FrameCapture.h"
#include "support/RendererFixture.h"

namespace {
// The HUD pass in the game's window with two viewports.
class HUDOwnerDrawTest : public RendererTest {
 protected:
  void TearDown() override {
    GameManager& match = GameManager::GetInstance();
    match.ClearPlayers();
    match.m_totalChalices = 0;
    Window::GetInstance().SetupViewports(1);
    RendererTest::TearDown();
  }
  HUDOwner* MakeDisplay(const std::string& shipName, bool withRecord) {
    if (!m_space) m_space = MakeSpace();
    GameObject* ship = MakeObject(shipName, m_space);
    Attach<Transform>(ship, "Transform");
    auto* stats = Attach<BoatStats>(ship, "BoatStats");
    stats->m_maxHealth = 300.0f;
    stats->m_displayedHealth = 300.0f;
    auto* display = Attach<HUDOwner>(ship, "HUDOwner");
    display->Initialize();
    if (withRecord) {
      PlayerInfo record;
      record.m_boat = ship;
      auto camera = std::make_shared<SphericalCamera>();
      camera->position = {300.0f, 40.0f, -20.0f};
      camera->front = {-1.0f, -0.2f, 0.1f};
      camera->RebuildBasis();
      camera->RebuildView();
      record.m_followCamera = camera;
      GameManager::GetInstance().SetPlayer(shipName, record);
    }
    return display;
  }
  // A display for shipName with only its two life bars, whose meshes have no textures: the textures the
  // resource manager holds may belong to another test's context.
  HUDOwner* MakeBarsOnlyDisplay(const std::string& shipName) {
    HUDOwner* display = MakeDisplay(shipName, true);
    for (auto element = display->m_elements.begin(); element != display->m_elements.end();) {
      if (element->first == "lifeBarMax" || element->first == "lifeBarCurrent") {
        ++element;
        continue;
      }
      Factory::GetInstance().Destroy(element->second);
      element = display->m_elements.erase(element);
    }
    display->Update();
    return display;
  }
  // The match state in which the HUD pass draws: a local match in play, five chalices to win.
  static GameManager& PlayingLocalMatch() {
    GameManager& match = GameManager::GetInstance();
    match.m_inMenus = false;
    match.m_localGame = true;
    match.m_cinematic = match.m_matchOver = false;
    match.m_totalChalices = 5;
    return match;
  }
  Space* m_space = nullptr;
};

TEST_F(HUDOwnerDrawTest, AnotherMachinesShipBeforeTheLocalOneHidesNothingAndTheBarIsDrawnOverAnyDepth) {
  GameManager& match = PlayingLocalMatch();
  Window& window = Window::GetInstance();
  window.SetupViewports(2);
  MakeDisplay("Player0", false);  // listed first, with no record on this machine
  MakeBarsOnlyDisplay("Player1");

  window.BindSceneTarget();
  glViewport(0, 0, 1920, 1080);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // As if the scene had left the nearest depth everywhere.
  glClearDepth(0.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearDepth(1.0);
  while (glGetError() != GL_NO_ERROR) {
  }
  HUDOwner::DrawAll();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  FrameCapture capture(1920, 1080);
  capture.ReadWindow();

  const Viewport& area = window.GetViewports().at("Player1");
  const float w = static_cast<float>(area.width), h = static_cast<float>(area.height);
  const HUDOwner::Placement bar = HUDOwner::LifeBarCurrentPlacement(1.0f, w, h);
  const int x = area.x + static_cast<int>(w / 2.0f + bar.position.x);
  const int y = area.y + static_cast<int>(h / 2.0f + bar.position.y);
  const auto pixel = capture.Pixel(x, y);
  EXPECT_NEAR(pixel[0], 12, 3);
  EXPECT_NEAR(pixel[1], 150, 3);
  EXPECT_NEAR(pixel[2], 0, 3);
  // Nothing is drawn for the ship without a record.
  const Viewport& other = window.GetViewports().at("Player0");
  const auto empty = capture.Pixel(other.x + static_cast<int>(other.width / 2 + bar.position.x),
                                   other.y + static_cast<int>(other.height / 2 + bar.position.y));
  EXPECT_EQ(empty[1], 0);

  // In a menu scene the pass draws nothing.
  match.m_inMenus = true;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  HUDOwner::DrawAll();
  capture.ReadWindow();
  EXPECT_EQ(capture.Pixel(x, y)[1], 0);
  match.m_inMenus = false;
}

TEST_F(HUDOwnerDrawTest, TheDepthClearedForTheDisplayHoldsEveryPixelItDrawsAndLittleMore) {
  GameManager& match = PlayingLocalMatch();
  struct Case {
    const char* name;
    unsigned int players;
  };
  const Case cases[] = {{"one full-window view", 1}, {"four quarter views", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window& window = Window::GetInstance();
    window.SetupViewports(c.players);
    const std::string name = "Player" + std::to_string(c.players - 1);
    HUDOwner* display = MakeBarsOnlyDisplay(name);
    const Viewport& area = window.GetViewports().at(name);
    const Viewport covered = display->CoveredArea(area);

    window.BindSceneTarget();
    glViewport(0, 0, 1920, 1080);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    HUDOwner::DrawAll();
    FrameCapture capture(1920, 1080);
    capture.ReadWindow();
    int drawn = 0, outside = 0;
    for (int y = area.y; y < area.y + static_cast<int>(area.height); ++y)
      for (int x = area.x; x < area.x + static_cast<int>(area.width); ++x) {
        const auto pixel = capture.Pixel(x, y);
        if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0) continue;
        ++drawn;
        const bool inside = x >= covered.x && x < covered.x + static_cast<int>(covered.width) && y >= covered.y &&
                            y < covered.y + static_cast<int>(covered.height);
        outside += !inside;
      }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(outside, 0);
    // The scene's depth elsewhere in the view is left alone.
    EXPECT_LT(static_cast<double>(covered.width) * covered.height, 0.25 * area.width * area.height);
    match.ClearPlayers();  // the display stays, without a record: the next case's pass leaves it out
  }
}
}  // namespace
