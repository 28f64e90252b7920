/*
 * Builds small flocks by hand and checks the steering forces, the heading of each boid, the
 * optional curve and the stored settings. Some tests call the three rules directly with a chosen
 * list of neighbours; others run Update, which finds the neighbours itself, adds the weighted
 * rules to each body's force and turns the boid toward its travel. A rule on its own is limited to
 * a length of 20. With a curve on the flock's object, alignment steers toward a moving point on
 * it.
 */
#include "Gameplay/Flock.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Composition/Transform.h"
#include "Math/BezierCurveComp.h"
#include "Physics/RigidBody/RigidBody.h"
#include "support/HeadlessImGui.h"
#include "support/ObjectModelFixture.h"
#include "support/SteppedFrames.h"

namespace {
class FlockTest : public ObjectModelTest {
 protected:
  void SetUp() override {
    m_space = MakeSpace("level");
    m_flockObject = MakeObject("Birds", m_space);
    m_flock = Attach<Flock>(m_flockObject, "Flock");
  }
  // A boid at position moving with velocity (its damped copy), added to the flock.
  GameObject* Boid(const glm::vec3& position, const glm::vec3& velocity = glm::vec3(0.0f)) {
    GameObject* boid = MakeObject("Boid", m_space);
    Attach<Transform>(boid, "Transform")->position = position;
    auto* body = Attach<RigidBody>(boid, "RigidBody");
    body->m_state = RigidBodyState::Dynamic;
    // The flock reads this copy of the velocity, so setting it is enough to give a boid a
    // direction without running physics.
    body->m_lastVelocity = velocity;
    m_flock->m_boids.push_back(boid);
    return boid;
  }
  static glm::vec3 Force(GameObject* boid) { return boid->GetComponent<RigidBody>()->m_force; }

  Space* m_space = nullptr;
  GameObject* m_flockObject = nullptr;
  Flock* m_flock = nullptr;
};

TEST_F(FlockTest, HeadingFacesTheTravelAndKeepsItsYawWithoutHorizontalSpeed) {
  const struct Case {
    const char* name;
    glm::vec3 velocity;
    float yaw;
  } cases[] = {{"-z", {0, 0, -5}, 0.0f},  {"-x", {-5, 0, 0}, 90.0f}, {"+x", {5, 0, 0}, -90.0f},
               {"+z", {0, 0, 5}, 180.0f}, {"up only", {0, 9, 0}, 33.0f}, {"still", {0, 0, 0}, 33.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second argument is the current yaw, returned when there is no horizontal speed. Such a
    // vector has no direction, and normalizing its zero length would give NaN.
    const float yaw = Flock::HeadingYaw(c.velocity, 33.0f);
    EXPECT_FALSE(std::isnan(yaw));
    EXPECT_NEAR(yaw, c.yaw, 1e-3f);
  }
}

TEST_F(FlockTest, UpdateTurnsEachBoidKeepingItsPitchAndRoll) {
  // Travel along -x means a yaw of 90. Pitch and roll start at other values to show that the turn
  // leaves them alone.
  GameObject* boid = Boid(glm::vec3(0.0f), glm::vec3(-4.0f, 0.0f, 0.0f));
  boid->GetComponent<Transform>()->rotation = glm::vec3(12.0f, 0.0f, -7.0f);
  m_flock->Update();
  EXPECT_NEAR(boid->GetComponent<Transform>()->rotation.x, 12.0f, 1e-4f);
  EXPECT_NEAR(boid->GetComponent<Transform>()->rotation.y, 90.0f, 1e-3f);
  EXPECT_NEAR(boid->GetComponent<Transform>()->rotation.z, -7.0f, 1e-4f);
}

TEST_F(FlockTest, ALoneBoidIsOnlyBraked) {
  GameObject* boid = Boid(glm::vec3(0.0f), glm::vec3(30.0f, 0.0f, 0.0f));
  // At 101 away it lies beyond the radius of 100, so Update must give the same result as the
  // direct calls with no neighbours.
  Boid(glm::vec3(101.0f, 0.0f, 0.0f));  // just outside the awareness radius
  EXPECT_EQ(m_flock->Alignment(*boid, {}), glm::vec3(0.0f));
  EXPECT_EQ(m_flock->Cohesion(*boid, {}), glm::vec3(0.0f));
  const glm::vec3 brake = m_flock->Separation(*boid, {});
  // The brake points against the velocity of 30 and is cut to the largest force, 20.
  EXPECT_NEAR(brake.x, -20.0f, 1e-4f);
  m_flock->Update();
  EXPECT_NEAR(Force(boid).x, -20.0f, 1e-4f);
  EXPECT_NEAR(Force(boid).z, 0.0f, 1e-4f);
}

TEST_F(FlockTest, TheThreeRulesPointTheRightWayAndStayWithinTheLargestForce) {
  GameObject* boid = Boid(glm::vec3(0.0f));
  GameObject* ahead = Boid(glm::vec3(0.0f, 0.0f, -60.0f), glm::vec3(25.0f, 0.0f, 0.0f));
  GameObject* onRadius = Boid(glm::vec3(100.0f, 0.0f, 0.0f), glm::vec3(25.0f, 0.0f, 0.0f));
  // Their mean position is (50, 0, -30), so cohesion must point to +x and -z and separation the
  // opposite way. Both move along +x, which alignment has to match.
  const std::vector<GameObject*> neighbours{ahead, onRadius};
  const glm::vec3 alignment = m_flock->Alignment(*boid, neighbours);
  const glm::vec3 cohesion = m_flock->Cohesion(*boid, neighbours);
  const glm::vec3 separation = m_flock->Separation(*boid, neighbours);
  for (const glm::vec3& rule : {alignment, cohesion, separation}) EXPECT_LE(glm::length(rule), 20.0f + 1e-3f);
  EXPECT_GT(alignment.x, 19.9f) << "toward the neighbours' heading";
  EXPECT_GT(cohesion.x, 0.0f);
  EXPECT_LT(cohesion.z, 0.0f) << "toward their mean position";
  EXPECT_LT(separation.x, 0.0f);
  EXPECT_GT(separation.z, 0.0f) << "away from them";

  // Every rule at once, weighted: the sum of three limited terms.
  m_flock->m_cohesionWeight = 0.5f;
  m_flock->Update();
  // Two rules at weight 1 and cohesion at 0.5 give at most 20 * 2.5 = 50.
  EXPECT_LE(glm::length(Force(boid)), 20.0f * 2.5f + 1e-3f);
  EXPECT_GT(glm::length(Force(boid)), 0.0f) << "a boid exactly on the radius is a neighbour";
}

TEST_F(FlockTest, NoForceOutsideTheFirstSubStep) {
  GameObject* boid = Boid(glm::vec3(0.0f), glm::vec3(5.0f, 0.0f, 0.0f));
  // The moving boid would be braked otherwise, so a zero force shows that the later sub-steps are
  // skipped. A frame with several sub-steps thus gets the steering once.
  boid->GetComponent<RigidBody>()->m_firstSubStep = false;
  m_flock->Update();
  EXPECT_EQ(Force(boid), glm::vec3(0.0f));
}

TEST_F(FlockTest, OnACurveEveryBoidSeeksTheSameTravellingPoint) {
  auto* curve = Attach<BezierCurveComp>(m_flockObject, "BezierCurveComp");
  // The curve starts midway between the two boids, so seeking the same point pulls them in
  // opposite directions along z.
  curve->controlPoints = {glm::vec3(0, 200, 0), glm::vec3(500, 200, 0), glm::vec3(1000, 200, 0)};
  GameObject* left = Boid(glm::vec3(0, 200, -100));
  GameObject* right = Boid(glm::vec3(0, 200, 100));
  // Without neighbours alignment was zero for a lone boid; here the curve alone supplies the
  // direction.
  const glm::vec3 a = m_flock->Alignment(*left, {});
  const glm::vec3 b = m_flock->Alignment(*right, {});
  EXPECT_GT(a.z, 0.0f);
  EXPECT_LT(b.z, 0.0f);
  EXPECT_NEAR(glm::length(a), 20.0f, 1e-3f);
  // Starts the clock shortly before its end, so at most 100 updates, about 1.7 s of frame time,
  // are enough to see it wrap.
  m_flock->m_curveTime = 24.99f;
  SteppedFrames frames(1.0f / 60.0f);
  for (int i = 0; i < 100 && m_flock->m_curveTime > 1.0f; ++i) m_flock->Update();
  EXPECT_LT(m_flock->m_curveTime, 1.0f) << "the point loops back to the start";
}

TEST_F(FlockTest, BoidNumberIsReadAsTheListLengthAndWrittenBack) {
  const struct Case {
    const char* name;
    // A null number stands for a missing key and is left out of the JSON below.
    nlohmann::json number;
    // A fraction is cut off, so 3.9 becomes 3, while 100000 is held to 500 and a negative number
    // to 0.
    size_t length;
  } cases[] = {{"integer", 7, 7}, {"float", 3.9, 3}, {"missing", nullptr, 0}, {"too many", 100000, 500},
               {"negative", -4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json keys = {{"Awareness radius", 50.0}};
    if (!c.number.is_null()) keys["Boid number"] = c.number;
    Flock flock;
    flock.FromJson(keys);
    EXPECT_EQ(flock.m_boids.size(), c.length);
    EXPECT_EQ(flock.m_awarenessRadius, 50.0f);
    nlohmann::json written;
    flock.ToJson(written);
    // Saving writes the real length of the list, so an out-of-range number comes back corrected.
    EXPECT_EQ(written["Boid number"], c.length);
  }
}

TEST_F(FlockTest, NoBoidsMeansNoWorkButTheCurveClock) {
  m_flock->Initialize();
  EXPECT_TRUE(m_flock->m_boids.empty());
  m_flock->Update();
  // The one object is the flock's own, so neither call has created a boid.
  EXPECT_EQ(m_space->objects.size(), 1u);
}

TEST_F(FlockTest, EditPanelDrawsHeadless) {
  HeadlessImGui imgui;
  Boid(glm::vec3(0.0f));
  imgui.Frame([this] { m_flock->Edit(); });
  EXPECT_EQ(m_flock->m_boids.size(), 1u);
}
}  // namespace
