/*
 * Aims and fires a galleon's two weapons through simulated input and checks the shots, markers,
 * messages and ship parts that result. Both weapons work in two steps: holding a key or trigger
 * aims, then a second input, or for the mortar the release, fires. The aims exclude each other and
 * each weapon has its own cooldown, so the order of the key calls and the frames between them
 * carry the meaning of a test. The last fixture runs ships inside the level editor, where they
 * must make no helper objects.
 */
#include "Gameplay/Galleon.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>

#include "Core/EditorLevel.h"
#include "Core/GameStateManager.h"
#include "Gameplay/Bullet.h"
#include "Gameplay/Chalice.h"
#include "Network/BoatMovementNetworking.h"
#include "Network/NetPayloads.h"
#include "Network/NetworkManager.h"
#include "support/TestPeer.h"
#include "Gameplay/Deathable.h"
#include "Gameplay/MortarShot.h"
#include "Model/Model.h"
#include "support/HeadlessImGui.h"
#include "support/VectorExpect.h"
#include "support/WeaponFixture.h"

namespace {
class GalleonTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    if (IsSkipped()) return;
    m_ship = MakeShip("Player0", "Galleon", 0);
    m_galleon = m_ship->GetComponent<Galleon>();
  }
  // A trigger axis rests at -1, not 0, and reaches 1 when fully pulled.
  void Pull(PadAxis trigger, bool pulled) { m_pads[0].axes[static_cast<int>(trigger)] = pulled ? 1.0f : -1.0f; }
  // Named also finds names that go on after the given text, so this counts CannonBallPlayer01 to
  // CannonBallPlayer011 of every broadside.
  size_t Balls() const { return Named("CannonBallPlayer0").size(); }

  GameObject* m_ship = nullptr;
  Galleon* m_galleon = nullptr;
};

TEST_F(GalleonTest, ABroadsideIsElevenNamedBallsFromTwoRowsAlongTheHull) {
  m_pads[0].present = true;
  Pull(PadAxis::LeftTrigger, true);
  Frame();
  EXPECT_TRUE(m_galleon->m_aimingBroadside);
  EXPECT_TRUE(m_galleon->m_aimLeft);
  EXPECT_EQ(Balls(), 0u);
  EXPECT_FALSE(DebugDraw::GetInstance().GetItems().empty()) << "the preview ribbon";
  Pull(PadAxis::RightTrigger, true);
  Frame();
  const std::vector<GameObject*> balls = Named("CannonBallPlayer0");
  ASSERT_EQ(balls.size(), 11u);
  // Heading +x, aiming left: sideways along -z and up at 26.6 degrees, 30 * (0, 0.5, -1) before the factor.
  const glm::vec3 launch(0.0f, 15.0f, -30.0f);
  // The first six balls leave from 2.5 up, the other five from 6.5 up; the upper row has no ball
  // at -6.
  const float along[] = {12, 6, 2, -2, -6, -12, 12, 6, 2, -2, -12};
  float slowest = 2.0f, fastest = 0.0f;
  for (size_t k = 0; k < balls.size(); ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(balls[k]->name, "CannonBallPlayer0" + std::to_string(k + 1));
    ExpectNear(PositionOf(balls[k]), glm::vec3(along[k], k < 6 ? 2.5f : 6.5f, 0.0f));
    const glm::vec3 velocity = balls[k]->GetComponent<RigidBody>()->m_velocity;
    // The random factor scales the whole vector, so it can be read back from y and checked on the
    // rest: a y of 15.3 means 1.02 and calls for a z of -30.6.
    const float factor = velocity.y / launch.y;
    ExpectNear(velocity, launch * factor, 1e-4f);
    slowest = std::min(slowest, factor);
    fastest = std::max(fastest, factor);
  }
  EXPECT_GE(slowest, 0.95f);
  EXPECT_LT(fastest, 1.05f);
  EXPECT_LT(slowest, fastest) << "each ball draws its own factor";

  // Both triggers kept pulled: another broadside every 2 seconds.
  Seconds(4.9f);
  // Broadsides at 0, 2 and 4 s make 3 * 11 = 33 balls; the fourth is not due before 6 s.
  EXPECT_EQ(Balls(), 33u);
}

TEST_F(GalleonTest, TheKeyboardFiresOncePerPressOfNAtMostEveryTwoSeconds) {
  Hold(GLFW_KEY_RIGHT);
  Frame();
  EXPECT_TRUE(m_galleon->m_aimingBroadside);
  EXPECT_FALSE(m_galleon->m_aimLeft);
  Hold(GLFW_KEY_N);
  Frames(30);
  EXPECT_EQ(Balls(), 11u) << "holding N fires once";
  Release(GLFW_KEY_N);
  Frame();
  // A fresh press, but only about half a second after the shot, so the 2 s cooldown swallows it.
  Tap(GLFW_KEY_N);
  EXPECT_EQ(Balls(), 11u) << "cooling down";
  Seconds(2.0f);
  Tap(GLFW_KEY_N);
  EXPECT_EQ(Balls(), 22u);
  EXPECT_GT(Named("CannonBallPlayer0").back()->GetComponent<RigidBody>()->m_velocity.z, 0.0f) << "to the right";
  Release(GLFW_KEY_RIGHT);
  Frame();
  EXPECT_FALSE(m_galleon->m_aimingBroadside);
}

TEST_F(GalleonTest, TheMortarLandsWhereTheMarkerShowsAndWaitsHalfItsFlightPlusTwo) {
  Hold(GLFW_KEY_SPACE);
  Frame();
  ASSERT_TRUE(m_galleon->m_aimingMortar);
  GameObject* warning = m_galleon->m_warning;
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(warning->GetComponent<Model>()->shouldRender);
  // The camera looks along -x; lowest elevation, power raised to its floor of 40.
  const glm::vec3 v = 40.0f * glm::normalize(glm::vec3(-1.0f, std::sin(Galleon::kLowestAngle), 0.0f));
  // Works out the flight time separately, so that one number can be checked in three places: the
  // marker's distance, the landing marker's lifetime and the cooldown.
  const float flight = (std::sqrt((v.y + 19.614f) * v.y) + v.y) / 11.0f;
  const glm::vec3 aimPoint(30.0f + v.x * flight, 3.5f, v.z * flight);
  ExpectNear(PositionOf(warning), aimPoint, 1e-3f);
  EXPECT_TRUE(Named("Mortar").empty());

  Release(GLFW_KEY_SPACE);
  Frame();
  const std::vector<GameObject*> mortars = Named("MortarPlayer0");
  ASSERT_EQ(mortars.size(), 1u);
  ExpectNear(PositionOf(mortars[0]), {30.0f, 5.0f, 0.0f});
  ExpectNear(mortars[0]->GetComponent<RigidBody>()->m_velocity, v, 1e-3f);
  EXPECT_EQ(mortars[0]->GetComponent<MortarShot>()->m_damage, 350.0f);
  // The landing marker is a second object with its own lifetime; the aiming marker is kept and
  // merely hidden, ready for the next aim.
  const std::vector<GameObject*> landings = Named("WarningDeathable");
  ASSERT_EQ(landings.size(), 1u);
  ExpectNear(PositionOf(landings[0]), aimPoint, 1e-3f);
  // A flight of 2 s, for instance, gives 2 * 0.5 + 2 = 3 s for both the marker's life and the
  // cooldown.
  EXPECT_NEAR(landings[0]->GetComponent<Deathable>()->m_lifetime, flight * 0.5f + 2.0f, 1e-5f);
  EXPECT_NEAR(m_galleon->m_mortarCooldown, flight * 0.5f + 2.0f, 1e-5f);
  EXPECT_FALSE(m_galleon->m_aimingMortar);
  EXPECT_FALSE(warning->GetComponent<Model>()->shouldRender);

  // Released again while cooling down: nothing is fired and the aim stays on until the mortar is ready.
  Tap(GLFW_KEY_SPACE);
  EXPECT_EQ(Named("MortarPlayer0").size(), 1u);
  EXPECT_TRUE(m_galleon->m_aimingMortar);
  Seconds(flight * 0.5f + 2.0f);
  Tap(GLFW_KEY_SPACE);
  EXPECT_EQ(Named("MortarPlayer0").size(), 2u);
}

TEST_F(GalleonTest, TheTwoAimsExcludeEachOther) {
  Hold(GLFW_KEY_SPACE);
  Frame();
  Hold(GLFW_KEY_LEFT);
  Frame();
  EXPECT_TRUE(m_galleon->m_aimingMortar);
  EXPECT_FALSE(m_galleon->m_aimingBroadside);
  Release(GLFW_KEY_SPACE);
  Frame();
  Release(GLFW_KEY_LEFT);
  Frames(2);
  Hold(GLFW_KEY_LEFT);
  Frame();
  EXPECT_TRUE(m_galleon->m_aimingBroadside);
  Tap(GLFW_KEY_SPACE);
  // The mortar fired when Space was released above and is still cooling down. A release during the
  // cooldown leaves a mortar aim on, so false here proves that this press never started one.
  EXPECT_FALSE(m_galleon->m_aimingMortar);
}

TEST_F(GalleonTest, ASunkShipNeitherAimsNorFires) {
  m_ship->GetComponent<BoatStats>()->m_alive = false;
  Hold(GLFW_KEY_LEFT);
  Hold(GLFW_KEY_N);
  Frame();
  EXPECT_FALSE(m_galleon->m_aimingBroadside);
  EXPECT_EQ(Balls(), 0u);
}

TEST_F(GalleonTest, InANetworkMatchShotsAndTheMortarAimGoOnThePeersQueue) {
  GameManager::GetInstance().m_localGame = false;
  NetworkManager::GetInstance().StartSession(std::make_unique<TestPeer>(0, nullptr));
  // A reference to the live queue, so kinds() sees the messages sent since its last call.
  const auto& queue = NetworkManager::CurrentPeer()->m_outgoingQueue;
  const auto kinds = [&queue] {
    std::vector<int> found;
    for (const NetMessage& message : queue) found.push_back(message.type);
    return found;
  };
  const int fire = static_cast<int>(NetMessageType::FIRE), aim = static_cast<int>(NetMessageType::MORTAR_AIM);
  Frame();
  EXPECT_EQ(kinds(), std::vector<int>{aim}) << "not aiming: the aim is cancelled every frame";
  // A warning time of -1 marks the cancelled aim.
  EXPECT_EQ(static_cast<float>(ReadPayload<MortarAimPayload>(queue.back()).warningTime), -1.0f);

  Hold(GLFW_KEY_LEFT);
  Frame();
  Hold(GLFW_KEY_N);
  Frame();
  // The fire message is the last one, so a frame spent on a broadside adds no cancelled mortar aim
  // after it.
  ASSERT_EQ(kinds().back(), fire);
  const FirePayload broadside = ReadPayload<FirePayload>(queue.back());
  EXPECT_EQ(static_cast<int>(broadside.kind), static_cast<int>(FireKind::BROADSIDE));
  EXPECT_EQ(static_cast<float>(broadside.damage), 60.0f);
  Release(GLFW_KEY_N);
  Release(GLFW_KEY_LEFT);
  Frames(2);

  Hold(GLFW_KEY_SPACE);
  Frame();
  EXPECT_EQ(kinds().back(), aim);
  EXPECT_TRUE(static_cast<bool>(ReadPayload<MortarAimPayload>(queue.back()).aiming));
  Release(GLFW_KEY_SPACE);
  Frame();
  ASSERT_GE(queue.size(), 2u);
  // The frame of the release sends two messages, the shot first and then the aim that is now off,
  // so the shot is second from the end.
  const FirePayload mortar = ReadPayload<FirePayload>(queue[queue.size() - 2]);
  EXPECT_EQ(static_cast<int>(mortar.kind), static_cast<int>(FireKind::MORTAR));
  EXPECT_EQ(static_cast<float>(mortar.damage), 350.0f);
  ExpectNear(static_cast<glm::vec3>(mortar.origin), {30.0f, 5.0f, 0.0f});
  EXPECT_FALSE(static_cast<bool>(ReadPayload<MortarAimPayload>(queue.back()).aiming));
}

TEST_F(GalleonTest, TwoGalleonsShareOneParkedChaliceAndEachHasItsMarkerAndParts) {
  MakeShip("Player1", "Galleon", 1, glm::vec3(100.0f, 0.0f, 50.0f));
  const std::vector<GameObject*> chalices = Named("ChaliceGalleon");
  // The chalice is shared by both galleons, while the aiming marker belongs to one ship: one of
  // the former, two of the latter.
  ASSERT_EQ(chalices.size(), 1u);
  ExpectNear(PositionOf(chalices[0]), {0.0f, Chalice::kParkedY, 0.0f});
  EXPECT_EQ(chalices[0]->GetComponent<Chalice>()->m_id, 0);
  EXPECT_EQ(Named("Warning").size(), 2u);
  ASSERT_EQ(m_ship->children.size(), 6u);
  EXPECT_EQ(m_galleon->m_rudder, m_ship->children[0]->GetComponent<Transform>());
  for (Transform* sail : m_galleon->m_sails) {
    ASSERT_NE(sail, nullptr);
    EXPECT_FLOAT_EQ(sail->scale.x, 0.01f);
    EXPECT_FLOAT_EQ(sail->scale.y, 0.01f);
  }
  for (float rate : m_galleon->m_sailRates) {
    EXPECT_GE(rate, 1.5f);
    EXPECT_LT(rate, 4.0f);
  }
}

TEST_F(GalleonTest, AShipSteeredElsewhereReplaysABroadsideAlongItsReceivedHeading) {
  GameObject* mirrored = MakeThing("Player1", {"BoatMovementNetworking", "Galleon"});
  // This ship has no BoatMovement, so the rows are laid along the received heading: the first
  // ball's 12 along the hull becomes z = 12, the last one's -12 becomes z = -12.
  mirrored->GetComponent<BoatMovementNetworking>()->m_receivedForward = glm::vec3(0.0f, 0.0f, 1.0f);
  auto* galleon = mirrored->GetComponent<Galleon>();
  galleon->m_bulletDamage = 45.0f;
  Frame();
  EXPECT_TRUE(mirrored->children.empty()) << "no parts on a mirrored ship";
  galleon->FireBroadside({100.0f, 0.0f, 0.0f}, {30.0f, 15.0f, 0.0f}, "CannonBallPlayer1", *m_space);
  const std::vector<GameObject*> balls = Named("CannonBallPlayer1");
  ASSERT_EQ(balls.size(), 11u);
  ExpectNear(PositionOf(balls[0]), {100.0f, 2.5f, 12.0f});
  ExpectNear(PositionOf(balls[10]), {100.0f, 6.5f, -12.0f});
  EXPECT_EQ(balls[0]->GetComponent<Bullet>()->m_damage, 45.0f);
}

TEST_F(GalleonTest, RammingAShipStopsTheGalleonAndRammingScenery) {
  BoatMovement* movement = m_ship->GetComponent<BoatMovement>();
  movement->m_gear = 2;
  movement->m_speed = 50.0f;
  // The collision has to tell ships from scenery: the rock leaves gear 2 alone, the ship sets gear
  // and speed to 0 and starts the knockback.
  Touch(m_ship, MakeThing("Rock"));
  EXPECT_EQ(movement->m_gear, 2) << "scenery does not stop it";
  Touch(m_ship, MakeShip("Player1", "", 1));
  EXPECT_EQ(movement->m_gear, 0);
  EXPECT_EQ(movement->m_speed, 0.0f);
  EXPECT_TRUE(movement->m_knockedBack);
}

TEST_F(GalleonTest, KeysRoundTripAndThePanelDrawsHeadless) {
  nlohmann::json value = {{"Bullet damage", 75.0}, {"Mortar damage", 400.0}};
  m_galleon->FromJson(value);
  nlohmann::json written;
  m_galleon->ToJson(written);
  EXPECT_EQ(written, value);
  EXPECT_EQ(m_galleon->m_mortarAngle, Galleon::kLowestAngle);
  HeadlessImGui imgui;
  imgui.Frame([this] { m_galleon->Edit(); });
}
}  // namespace

namespace {
// A state that does nothing, left running once a test has been in the level editor.
struct IdleState : BaseGameState {
  IdleState() : BaseGameState("Idle") {}
  void Initialize() override {}
  void Update() override {}
  void Shutdown() override {}
};

// The level editor as the running game state, with an empty scene.
class ShipsInTheEditorTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    if (IsSkipped()) return;
    GameStateManager::GetInstance().ChangeState(std::make_unique<EditorLevel>(EditorLevel::kNewScene));
    // The state change is followed by one update, so that the editor is running before a ship is
    // made.
    GameStateManager::GetInstance().Update();
  }
  // Leaves the editor before the base teardown. The state manager outlives the fixture, and other
  // tests need ships that do make their helpers.
  void TearDown() override {
    GameStateManager::GetInstance().ChangeState(std::make_unique<IdleState>());
    GameStateManager::GetInstance().Update();
    WeaponTest::TearDown();
  }
};

TEST_F(ShipsInTheEditorTest, NoHelperObjectIsMadeThatTheEditorWouldSaveIntoTheLevel) {
  ASSERT_TRUE(GameStateManager::GetInstance().CurrentIs<EditorLevel>());
  GameObject* galleon = MakeShip("Player0", "Galleon", 0);
  GameObject* phantom = MakeShip("Player1", "PhantomGalleon", 1);
  EXPECT_TRUE(Named("Chalice").empty());
  EXPECT_TRUE(Named("Warning").empty());
  EXPECT_TRUE(galleon->children.empty());
  EXPECT_TRUE(phantom->children.empty());
  // Counts everything in the space, so a helper under some other name would be noticed too: only
  // the two ships may be there.
  EXPECT_EQ(m_space->objects.size(), 2u);
}
}  // namespace
