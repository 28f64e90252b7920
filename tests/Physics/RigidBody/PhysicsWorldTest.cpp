/*
 * Tests how the world turns uneven frame times into fixed steps of 1/60 second, carrying the
 * remainder in m_accumulator. Bodies enter the world's list when made and leave it when destroyed,
 * and Step integrates the enabled ones. At the end of a frame it also clears their force and water
 * flag, even if no step ran.
 */
#include "Physics/RigidBody/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <vector>

#include "Composition/Transform.h"
#include "Physics/RigidBody/RigidBody.h"
#include "support/ObjectModelFixture.h"

namespace {
class PhysicsWorldTest : public ObjectModelTest {
 public:
  // The world is a singleton, so time left over from one test would otherwise shift the step
  // counts of the next.
  void SetUp() override { PhysicsWorld::GetInstance().m_accumulator = 0.0f; }

  // A Dynamic body moving at one unit a second, so its target counts the steps it took.
  RigidBody* MakeCountingBody(const std::string& objectName) {
    GameObject* object = MakeObject(objectName);
    Attach<Transform>(object, "Transform");
    auto* body = Attach<RigidBody>(object, "RigidBody");
    body->m_state = RigidBodyState::Dynamic;
    body->m_ignoreGravity = true;
    body->m_drag = 0.0f;
    body->m_velocity = {1, 0, 0};
    return body;
  }

  static int StepsTaken(const RigidBody& body) {
    // Each step moves the body 1/60 of a unit, so x * 60 is the step count; rounding absorbs the
    // float error.
    return static_cast<int>(std::lround(body.m_targetPosition.x * 60.0f));
  }
};
}  // namespace

TEST_F(PhysicsWorldTest, FixedStepsFromTheFrameTime) {
  struct Case {
    const char* name;
    std::vector<float> frames;
    std::vector<int> stepsPerFrame;
    float carry;
  };
  // A frame of 0.04 holds two steps of about 0.01667 and carries 0.00667. In the half-second case,
  // float subtraction leaves the remainder just under one step after 29 steps, so the thirtieth
  // waits for the next frame.
  const Case cases[] = {
      {"two steps and a remainder", {0.04f}, {2}, 0.04f - 2.0f / 60.0f},
      {"a long frame counts as one second", {3.0f}, {60}, 0.0f},
      {"short frames add up", {0.01f, 0.01f}, {0, 1}, 0.02f - 1.0f / 60.0f},
      {"half a second in float steps", {0.5f}, {29}, 0.0166665f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld& world = PhysicsWorld::GetInstance();
    world.m_accumulator = 0.0f;
    RigidBody* body = MakeCountingBody("log");
    int before = 0;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      world.Step(c.frames[i]);
      EXPECT_EQ(StepsTaken(*body) - before, c.stepsPerFrame[i]) << "frame " << i;
      before = StepsTaken(*body);
    }
    EXPECT_NEAR(world.m_accumulator, c.carry, 2e-6f);
    EXPECT_LT(world.m_accumulator, 1.0f / 60.0f);
  }
}

TEST_F(PhysicsWorldTest, FrameEndOpensEnabledBodiesOnly) {
  RigidBody* open = MakeCountingBody("open");
  RigidBody* closed = MakeCountingBody("closed");
  closed->enabled = false;
  for (RigidBody* body : {open, closed}) {
    body->m_force = {0, 3, 0};
    body->m_inWater = true;
    body->m_firstSubStep = false;
  }
  PhysicsWorld::GetInstance().Step(0.001f);  // no step runs
  EXPECT_EQ(open->m_force, glm::vec3(0.0f));
  EXPECT_FALSE(open->m_inWater);
  EXPECT_TRUE(open->m_firstSubStep);
  EXPECT_EQ(closed->m_force, glm::vec3(0, 3, 0));
  EXPECT_TRUE(closed->m_inWater);
  EXPECT_FALSE(closed->m_firstSubStep);

  PhysicsWorld::GetInstance().Step(0.1f);
  EXPECT_EQ(closed->m_targetPosition, glm::vec3(0.0f)) << "a disabled body is not stepped";
}

TEST_F(PhysicsWorldTest, GravityIsAddedOncePerFrameAndActsOnEveryStep) {
  RigidBody* body = MakeCountingBody("stone");
  body->m_velocity = glm::vec3(0.0f);
  body->m_ignoreGravity = false;
  // The first step only turns gravity into an acceleration, so one of the two steps changes the
  // velocity.
  PhysicsWorld::GetInstance().Step(0.04f);  // two steps: the second sees the first step's acceleration
  EXPECT_FLOAT_EQ(body->m_velocity.y, -9.8f / 60.0f);
  // The carried 0.00667 plus 0.01667 is enough for one step, which adds the stored acceleration a
  // second time.
  PhysicsWorld::GetInstance().Step(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(body->m_velocity.y, -2.0f * 9.8f / 60.0f);
}

TEST_F(PhysicsWorldTest, BodiesAreListedForTheirWholeLife) {
  PhysicsWorld& world = PhysicsWorld::GetInstance();
  const size_t before = world.m_bodies.size();
  auto* body = Make<RigidBody>("RigidBody");
  ASSERT_EQ(world.m_bodies.size(), before + 1);
  EXPECT_EQ(world.m_bodies.back(), body);
  Factory::GetInstance().Destroy(body);
  EXPECT_EQ(world.m_bodies.size(), before);
}
