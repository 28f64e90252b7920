/*
 * Checks the two health bars that hang on a ship as child objects, and the health message the
 * owning machine sends. Tests set the displayed health and the alive flag in the ship's stats,
 * call UpdateBars by hand, then read the billboards' scale or the peer's outgoing queue.
 */
#include "Gameplay/BoatLifebar.h"

#include <gtest/gtest.h>

#include <string>

#include "Graphics/Billboard.h"
#include "Model/Model.h"
#include "Network/NetPayloads.h"
#include "Network/NetworkManager.h"
#include "support/MatchFixture.h"
#include "support/TestPeer.h"
#include "support/VectorExpect.h"

namespace {
class BoatLifebarTest : public MatchTest {
 protected:
  // The network session is shut down before the match goes, also after tests that started none.
  void TearDown() override {
    NetworkManager::GetInstance().Shutdown();
    MatchTest::TearDown();
  }
  // Looks through the ship's direct children only and returns null when none has the name; the
  // ship itself must exist.
  static GameObject* Bar(const std::string& ship, const std::string& barName) {
    for (GameObject* child : Find(ship)->children)
      if (child->name == barName) return child;
    return nullptr;
  }
  static glm::vec3 ScaleOf(const std::string& ship, const std::string& barName) {
    return Bar(ship, barName)->GetComponent<Billboard>()->Scale;
  }
};

TEST_F(BoatLifebarTest, TheShipGetsTwoBarsSixtyAboveItOnceEvenWhenInitialisedAgain) {
  StartLocalMatch(1);
  for (const char* barName : {"LifeBarMax", "LifeBarCurrent"}) {
    SCOPED_TRACE(barName);
    GameObject* bar = Bar("Player0", barName);
    ASSERT_NE(bar, nullptr);
    ExpectNear(bar->GetComponent<Transform>()->position, {0, 60, 0});
    EXPECT_TRUE(bar->HasComponentNamed("IAmOkayWithParenting"));
    EXPECT_EQ(bar->GetComponent<Model>()->MeshPath(), "data/meshes/cube_not_centered.obj");
  }
  EXPECT_EQ(Renderer::GetInstance().FindEntry(Bar("Player0", "LifeBarMax")->GetComponent<Model>())->settings.colour,
            glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(Renderer::GetInstance().FindEntry(Bar("Player0", "LifeBarCurrent")->GetComponent<Model>())->settings.colour,
            glm::vec4(0, 1, 0, 1));
  // A second Initialize has to find the bars already there; adding them again would raise the
  // count by two.
  const size_t children = Find("Player0")->children.size();
  Find("Player0")->GetComponent<BoatLifebar>()->Initialize();
  EXPECT_EQ(Find("Player0")->children.size(), children);
}

TEST_F(BoatLifebarTest, TheCurrentBarScalesWithTheDisplayedHealthOverAFixedMaximumBar) {
  struct Case {
    const char* name;
    float displayed;
    bool alive;
    float length;
  };
  // The length is 20 * displayed / 300, so 150 gives 10. A sunk ship gets 0 although its displayed
  // health is still 150.
  const Case cases[] = {{"full", 300.0f, true, 20.0f}, {"half", 150.0f, true, 10.0f}, {"sunk", 150.0f, false, 0.0f}};
  StartLocalMatch(1);
  BoatLifebar& lifebar = *Find("Player0")->GetComponent<BoatLifebar>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatsOf("Player0").m_displayedHealth = c.displayed;
    StatsOf("Player0").m_alive = c.alive;
    lifebar.UpdateBars();
    ExpectNear(ScaleOf("Player0", "LifeBarCurrent"), {c.length, 1, 5});
    // The maximum bar stays at 19.9 by 0.5, a little shorter and much thinner than a full current
    // bar of 20 by 5.
    ExpectNear(ScaleOf("Player0", "LifeBarMax"), {19.9f, 1, 0.5f});
  }
}

TEST_F(BoatLifebarTest, OnlyThisMachinesOwnShipReportsItsHealthAndOnlyInANetworkGame) {
  StartLocalMatch(2);
  // The peer's id is 1, which makes Player1 this machine's own ship and Player0 somebody else's.
  NetworkManager::GetInstance().StartSession(std::make_unique<TestPeer>(1, nullptr));
  // A running session is not enough: the match still counts as local, so neither ship may queue a
  // message.
  Find("Player0")->GetComponent<BoatLifebar>()->UpdateBars();
  Find("Player1")->GetComponent<BoatLifebar>()->UpdateBars();
  EXPECT_TRUE(NetworkManager::CurrentPeer()->m_outgoingQueue.empty()) << "a local game reports nothing";

  GameManager::GetInstance().m_localGame = false;
  StatsOf("Player1").m_displayedHealth = 120.0f;
  Find("Player0")->GetComponent<BoatLifebar>()->UpdateBars();
  Find("Player1")->GetComponent<BoatLifebar>()->UpdateBars();
  const auto& queue = NetworkManager::CurrentPeer()->m_outgoingQueue;
  // Both ships were updated, so a single message means that Player0 stayed silent.
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue.front().Kind(), NetMessageType::HEALTH);
  EXPECT_EQ(queue.front().sender.Get(), 1);
  const HealthPayload health = ReadPayload<HealthPayload>(queue.front());
  EXPECT_FLOAT_EQ(health.maxHealth.Get(), 300.0f);
  EXPECT_FLOAT_EQ(health.displayedHealth.Get(), 120.0f);
}
}  // namespace
