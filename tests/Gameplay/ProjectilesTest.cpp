/*
 * Checks what the projectile spawn functions build and what the aiming ribbon draws. Cannon and
 * turret balls are compared component by component, fireworks and mortar balls by the values
 * handed to the spawn call. The ribbon test reads back the queued debug shapes, which pile up in a
 * singleton and are cleared before each case that expects none.
 */
#include "Gameplay/Projectiles.h"

#include <gtest/gtest.h>

#include "Composition/CollisionListener.h"
#include "Core/TypeName.h"
#include "Gameplay/Bullet.h"
#include "Gameplay/MortarShot.h"
#include "Graphics/RenderSettings.h"
#include "Model/Model.h"
#include "Physics/CollisionSystem.h"
#include "support/VectorExpect.h"
#include "support/WeaponFixture.h"

namespace {
using ProjectilesTest = WeaponTest;

// typeid on the dereferenced pointer gives the dynamic type, so the list names the concrete
// components in the order they were added.
std::vector<std::string> ComponentNames(const GameObject& object) {
  std::vector<std::string> names;
  for (const IComp* component : object.components) names.push_back(GetCleanTypeName(typeid(*component)));
  return names;
}

TEST_F(ProjectilesTest, CannonAndTurretBallsAreMadeInCode) {
  struct Case {
    const char* name;
    bool turret;
    glm::vec3 expectedPosition;
  };
  // A turret ball starts 2 above the position asked for, so y = 2 becomes 4, while a cannon ball
  // starts exactly there.
  const Case cases[] = {{"cannon ball", false, {1.0f, 2.0f, 3.0f}}, {"turret ball", true, {1.0f, 4.0f, 3.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderSettings settings;
    const glm::vec3 position(1.0f, 2.0f, 3.0f), velocity(5.0f, 6.0f, 7.0f);
    GameObject* ball = c.turret ? SpawnTurretBullet(settings, position, velocity, "Ball", *m_space, 42.0f)
                                : SpawnCannonBall(settings, position, velocity, "Ball", *m_space, 42.0f);
    EXPECT_EQ(ball->name, "Ball");
    EXPECT_EQ(ball->space, m_space);
    EXPECT_EQ(ComponentNames(*ball),
              (std::vector<std::string>{"Transform", "RigidBody", "Model", "Bullet", "CollisionListener"}));
    const Transform* transform = ball->GetComponent<Transform>();
    ExpectNear(transform->position, c.expectedPosition);
    ExpectNear(transform->scale, glm::vec3(0.25f));
    const RigidBody* body = ball->GetComponent<RigidBody>();
    // The body's target has to match the transform from the start, including the turret's raised
    // height.
    ExpectNear(body->m_targetPosition, c.expectedPosition);
    ExpectNear(body->m_velocity, velocity);
    EXPECT_EQ(body->m_state, RigidBodyState::Dynamic);
    EXPECT_EQ(body->m_invMass, 1.0f);
    EXPECT_EQ(body->m_drag, 0.0f);
    // Turret balls fly straight, while cannon balls fall.
    EXPECT_EQ(body->m_ignoreGravity, c.turret);
    EXPECT_EQ(ball->GetComponent<Bullet>()->m_damage, 42.0f);
    EXPECT_EQ(ball->GetComponent<Model>()->MeshPath(), kCannonBallMesh);
    EXPECT_EQ(settings.shaderName, "light");
    EXPECT_EQ(settings.faceRenderMode, 1032u);
    EXPECT_EQ(settings.triangleRenderOrder, 2305u);
    EXPECT_EQ(settings.fillmode, 6914u);
    ASSERT_EQ(ball->boundingVolumes.size(), 1u);
    EXPECT_EQ(ball->boundingVolumes[0].collisionGroup, GHOST);
    const auto& dynamic = CollisionSystem::GetInstance().m_dynamicObjects;
    // The ball must be in the collision system's moving set, since a component alone does not show
    // that it was registered there.
    EXPECT_NE(std::find(dynamic.begin(), dynamic.end(), ball), dynamic.end());
  }
}

TEST_F(ProjectilesTest, FireworksAndMortarBallsComeFromTheirArchetypes) {
  // The object names matter here, because the time scales checked at the end depend on them.
  GameObject* firework = SpawnFirework({1.0f, 2.0f, 3.0f}, {0.0f, 30.0f, 0.0f}, "FireworkPlayer2", *m_space, 80.0f);
  EXPECT_EQ(firework->name, "FireworkPlayer2");
  ExpectNear(PositionOf(firework), {1.0f, 2.0f, 3.0f});
  ExpectNear(firework->GetComponent<RigidBody>()->m_velocity, {0.0f, 30.0f, 0.0f});
  ASSERT_NE(firework->GetComponent<Bullet>(), nullptr);
  EXPECT_EQ(firework->GetComponent<Bullet>()->m_damage, 80.0f);
  EXPECT_NE(firework->GetComponent<CollisionListener>(), nullptr);

  GameObject* mortar = SpawnMortarBullet({4.0f, 5.0f, 6.0f}, {10.0f, 40.0f, 0.0f}, "MortarPlayer0", *m_space, 350.0f);
  EXPECT_EQ(mortar->name, "MortarPlayer0");
  ExpectNear(mortar->GetComponent<RigidBody>()->m_targetPosition, {4.0f, 5.0f, 6.0f});
  ExpectNear(mortar->GetComponent<RigidBody>()->m_velocity, {10.0f, 40.0f, 0.0f});
  EXPECT_EQ(mortar->GetComponent<MortarShot>()->m_damage, 350.0f);
  // The physics steps these names two and a half and six times as fast.
  EXPECT_EQ(mortar->GetComponent<RigidBody>()->GetTimeScale(), 2.5f);
  EXPECT_EQ(firework->GetComponent<RigidBody>()->GetTimeScale(), 6.0f);
}

TEST_F(ProjectilesTest, TheRibbonRunsInTenthsOfASecondFromTheLandingBack) {
  auto camera = std::make_shared<Camera>();
  // The ribbon spans the two edge lines that start at a and b, here 10 apart in z, and both follow
  // the same velocity.
  const Viewport viewport(0, 0, 640, 360);
  // Launched at height 0 with 10.052175 up: the flight lasts 2.05 s, so 20 strips, the last ending 0.05 s out.
  const glm::vec3 a(0.0f, 0.0f, -5.0f), b(0.0f, 0.0f, 5.0f), v(10.0f, 10.052175f, 0.0f);
  const glm::vec4 colour(1.0f, 0.75f, 0.0f, 0.4f);
  DrawTrajectory(a, b, v, colour, camera, viewport);
  const auto& items = DebugDraw::GetInstance().GetItems();
  // Each strip queues four shapes. The checks below find a triangle at index 0 and a segment at
  // index 2.
  ASSERT_EQ(items.size(), 20u * 4u);
  // The first strip: its landing end lies on the sea.
  EXPECT_EQ(items[0].kind, ShapeKind::Triangle);
  EXPECT_NEAR(items[0].points[0].y, 0.0f, 1e-3f);
  // 10 a second over the 2.05 s flight lands at x = 20.5.
  EXPECT_NEAR(items[0].points[0].x, 20.5f, 1e-3f);
  // The last strip ends 0.05 s after launch, so x = 10 x 0.05 = 0.5.
  EXPECT_NEAR(items.back().points[0].x, 0.5f, 1e-3f);
  EXPECT_EQ(items[0].colour, colour);
  EXPECT_EQ(items[2].kind, ShapeKind::Segment);
  // The outline keeps the ribbon's colour but is fully opaque, unlike the fill with its alpha of
  // 0.4.
  EXPECT_EQ(items[2].colour, glm::vec4(1.0f, 0.75f, 0.0f, 1.0f));
  EXPECT_EQ(items[3].points[0].z, 5.0f);

  struct Case {
    const char* name;
    glm::vec3 from;
    glm::vec3 velocity;
  };
  // The first flight lasts 2 x 0.49 / 9.807, just under 0.1 s, so not one whole strip fits. The
  // second starts below the sea and moves down, so the height equation has no real solution and
  // there is no landing to draw from.
  const Case nothing[] = {
      {"a flight of 0.1 s", {0.0f, 0.0f, 0.0f}, {1.0f, 0.49f, 0.0f}},
      {"from below the sea going down", {0.0f, -10.0f, 0.0f}, {1.0f, -1.0f, 0.0f}},
  };
  for (const Case& c : nothing) {
    SCOPED_TRACE(c.name);
    DebugDraw::GetInstance().Clear();
    DrawTrajectory(c.from, c.from, c.velocity, colour, camera, viewport);
    EXPECT_TRUE(DebugDraw::GetInstance().GetItems().empty());
  }
}
}  // namespace
