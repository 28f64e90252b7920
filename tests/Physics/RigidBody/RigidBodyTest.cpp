/*
 * Drives RigidBody mostly by calling Integrate directly, without the world's stepping. A step
 * shows the previous target on the Transform, applies the acceleration stored by the step before,
 * and moves the target by the velocity; the force gathered now takes effect in the next step. This
 * one-step lag explains many of the expected numbers. Other tests cover reading and writing the
 * JSON fields, which bodies may move at all, and how a value that is not finite stops a body
 * before it can reach the Transform.
 */
#include "Physics/RigidBody/RigidBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "Composition/Transform.h"
#include "Physics/RigidBody/PhysicsWorld.h"
#include "support/LogCapture.h"
#include "support/ObjectModelFixture.h"

namespace {
class RigidBodyTest : public ObjectModelTest {
 public:
  // A Dynamic body with its Transform, coasting without gravity or drag unless a test says otherwise.
  RigidBody* MakeBody(const std::string& objectName) {
    GameObject* object = MakeObject(objectName);
    m_transform = Attach<Transform>(object, "Transform");
    RigidBody* body = Attach<RigidBody>(object, "RigidBody");
    body->m_state = RigidBodyState::Dynamic;
    body->m_ignoreGravity = true;
    body->m_drag = 0.0f;
    return body;
  }

  // Belongs to the body most recently made by MakeBody, so a test with several bodies sees only
  // the last one's Transform.
  Transform* m_transform = nullptr;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}  // namespace

TEST_F(RigidBodyTest, FileKeysRoundTrip) {
  RigidBody written;
  // These fractions are exact in binary, so the float values print as short decimals and the dump
  // can be compared as text.
  written.m_restitution = 0.25f;
  written.m_ignoreGravity = true;
  written.m_state = RigidBodyState::Kinematic;
  written.m_drag = 0.5f;
  written.m_invMass = 0.125f;
  nlohmann::json value;
  written.ToJson(value);
  EXPECT_EQ(value.dump(), R"({"drag":0.5,"ignoregravity":true,"invmass":0.125,"rbstate":1,"restitution":0.25})");

  RigidBody read;
  read.FromJson(value);
  EXPECT_EQ(read.m_restitution, 0.25f);
  EXPECT_TRUE(read.m_ignoreGravity);
  EXPECT_EQ(read.m_state, RigidBodyState::Kinematic);
  EXPECT_EQ(read.m_drag, 0.5f);
  EXPECT_EQ(read.m_invMass, 0.125f);

  nlohmann::json empty = nlohmann::json::object();
  // A key that is absent keeps the constructed value, so these are the defaults of a new body.
  RigidBody defaults;
  defaults.FromJson(empty);
  EXPECT_EQ(defaults.m_invMass, 1.0f);
  EXPECT_EQ(defaults.m_drag, 0.0001f);
  EXPECT_EQ(defaults.m_restitution, 0.9f);
  EXPECT_EQ(defaults.m_state, RigidBodyState::Static);
}

TEST_F(RigidBodyTest, StateReading) {
  struct Case {
    const char* name;
    nlohmann::json stored;
    int32_t expected;
    const char* error;  // null when the read succeeds
  };
  const Case cases[] = {
      {"integer", 2, 2, nullptr},
      {"unsigned", nlohmann::json(1u), 1, nullptr},
      {"float cut toward zero", 2.9, 2, nullptr},
      {"negative float cut toward zero", -0.5, 0, nullptr},
      {"out of range kept", 3, 3, nullptr},
      {"negative kept", -1, -1, nullptr},
      {"null keeps the state", nullptr, 1, nullptr},
      {"boolean", true, 1, "[json.exception.type_error.302] type must be number, but is boolean"},
      {"string", "2", 1, "[json.exception.type_error.302] type must be number, but is string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigidBody body;
    // Kinematic is 1, so a result of 1 in the null, boolean and string cases shows that the
    // earlier state was kept. Numbers are converted without a range check: 2.9 becomes 2, -0.5
    // becomes 0, and 3 and -1 are stored as they are.
    body.m_state = RigidBodyState::Kinematic;
    nlohmann::json value = {{"rbstate", c.stored}};
    if (c.error) {
      try {
        body.FromJson(value);
        ADD_FAILURE() << "no error";
      } catch (const nlohmann::json::type_error& error) {
        EXPECT_STREQ(error.what(), c.error);
      }
    } else {
      body.FromJson(value);
    }
    EXPECT_EQ(static_cast<int32_t>(body.m_state), c.expected);
  }
}

TEST_F(RigidBodyTest, OutOfRangeStateIsReported) {
  LogCapture log;
  RigidBody body;
  nlohmann::json value = {{"rbstate", 3}};
  body.FromJson(value);
  EXPECT_TRUE(log.Contains("\"rbstate\" 3 is not 0, 1 or 2", LogLevel::Warn));
}

TEST_F(RigidBodyTest, BooleanStateInAFileIsAReportedLoadFailure) {
  const std::string path = ::testing::TempDir() + "boolean_state.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadFromFile opens it.
  std::ofstream(path) << R"({"rbstate": true})";
  LogCapture log;
  RigidBody body;
  // FromJson throws on a boolean state, but loading from a file turns that exception into a result
  // error and a log line that starts with the path.
  const FileResult result = body.LoadFromFile(path);
  EXPECT_FALSE(result.error.empty());
  EXPECT_TRUE(log.Contains(path + ": [json.exception.type_error.302] type must be number, but is boolean",
                           LogLevel::Error));
  std::remove(path.c_str());
}

TEST_F(RigidBodyTest, GravityActsOneStepLate) {
  RigidBody* body = MakeBody("barrel");
  body->m_ignoreGravity = false;
  // An inverse mass of 0.5 is a mass of 2, so gravity's force is -9.8 * 2 = -19.6. Multiplying by
  // the inverse mass again gives -9.8, so the fall does not depend on mass.
  body->m_invMass = 0.5f;
  const float step = 1.0f / 60.0f;

  body->Integrate(step);
  EXPECT_FLOAT_EQ(body->m_force.y, -19.6f);
  EXPECT_FLOAT_EQ(body->m_acceleration.y, -9.8f);
  EXPECT_EQ(body->m_velocity.y, 0.0f);

  // What the world does between frames.
  body->m_force = glm::vec3(0.0f);
  body->m_firstSubStep = true;
  body->Integrate(step);
  EXPECT_FLOAT_EQ(body->m_velocity.y, -9.8f / 60.0f);
  EXPECT_EQ(body->m_lastVelocity, body->m_velocity);
}

TEST_F(RigidBodyTest, DampingPerStep) {
  struct Case {
    const char* name;
    bool inWater;
    float drag;
    float expected;
  };
  // The factor applies to one step: a drag of 0.0001 keeps 1 - 0.0001 = 0.9999 of the velocity.
  // The same drag in water keeps only 0.9725.
  const Case cases[] = {{"default drag", false, 0.0001f, 0.9999f}, {"in water", true, 0.0001f, 0.9725f},
                        {"no drag", false, 0.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigidBody* body = MakeBody("buoy");
    body->m_drag = c.drag;
    body->m_inWater = c.inWater;
    body->m_velocity = {1, 0, 0};
    body->Integrate(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(body->m_velocity.x, c.expected);
  }
}

TEST_F(RigidBodyTest, ShownPositionIsThePreviousTarget) {
  RigidBody* body = MakeBody("raft");
  body->m_targetPosition = {1, 0, 0};
  body->m_velocity = {6, 0, 0};
  // The Transform gets the old target of 1, and only then does the target advance by 6 * 0.5 to 4.
  body->Integrate(0.5f);
  EXPECT_EQ(m_transform->position, glm::vec3(1, 0, 0));
  EXPECT_EQ(body->m_targetPosition, glm::vec3(4, 0, 0));
}

TEST_F(RigidBodyTest, StepScaleByName) {
  struct Case {
    const char* name;
    float factor;
  };
  // The factor depends on a case-sensitive match inside the object's name, and the order of the
  // matches matters: "MortarCannonBall" gets the mortar's 2.5 rather than 5, and
  // "TurretBulletFrigate" gets the frigate's 6. Renaming an object can therefore change how far it
  // travels.
  const Case cases[] = {{"CannonBall3", 5.0f},          {"TurretBullet", 5.0f}, {"Mortar", 2.5f},
                        {"MortarCannonBall", 2.5f},     {"Firework", 6.0f},     {"Frigate", 6.0f},
                        {"TurretBulletFrigate", 6.0f},  {"cannonball", 1.0f},   {"Galleon", 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigidBody* body = MakeBody(c.name);
    body->m_velocity = {1, 0, 0};
    body->Integrate(0.1f);
    EXPECT_FLOAT_EQ(body->m_targetPosition.x, 0.1f * c.factor);
  }
}

TEST_F(RigidBodyTest, OnlyMovingStatesWithMassAndTransformMove) {
  struct Case {
    const char* name;
    int32_t state;
    float invMass;
    bool withTransform;
    bool moves;
  };
  // The states 3 and -1 move, so Integrate rules out Static and Kinematic rather than asking for
  // Dynamic. An inverse mass of 0 means infinite mass, which holds even a Dynamic body still.
  const Case cases[] = {
      {"Static", 0, 1.0f, true, false},         {"Kinematic", 1, 1.0f, true, false},
      {"Dynamic", 2, 1.0f, true, true},         {"stored 3 moves", 3, 1.0f, true, true},
      {"stored -1 moves", -1, 1.0f, true, true}, {"immovable", 2, 0.0f, true, false},
      {"no Transform", 2, 1.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* object = MakeObject("thing");
    if (c.withTransform) Attach<Transform>(object, "Transform");
    auto* body = Attach<RigidBody>(object, "RigidBody");
    body->m_state = static_cast<RigidBodyState>(c.state);
    body->m_invMass = c.invMass;
    body->m_velocity = {1, 0, 0};
    body->Integrate(0.1f);
    EXPECT_EQ(body->m_targetPosition.x != 0.0f, c.moves);
  }
}

TEST_F(RigidBodyTest, InitializeStartsTheTargetAtTheTransform) {
  GameObject* object = MakeObject("pier");
  Attach<Transform>(object, "Transform")->position = {4, 5, 6};
  auto* body = Attach<RigidBody>(object, "RigidBody");
  // Integrate copies the target to the Transform, so a target left at zero would send the object
  // to the origin on its first step.
  body->Initialize();
  EXPECT_EQ(body->m_targetPosition, glm::vec3(4, 5, 6));
}

TEST_F(RigidBodyTest, NonFiniteBodyIsReportedAndStopped) {
  struct Case {
    const char* name;
    void (*spoil)(RigidBody&);
    const char* reported;
  };
  const Case cases[] = {
      {"velocity", [](RigidBody& body) { body.m_velocity.y = kNaN; }, "the velocity is not a finite number"},
      {"target", [](RigidBody& body) { body.m_targetPosition.z = kNaN; }, "the target position"},
      {"acceleration", [](RigidBody& body) { body.m_acceleration.x = kNaN; }, "the acceleration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigidBody* body = MakeBody("Sloop");
    m_transform->position = {1, 1, 1};
    body->m_targetPosition = {1, 1, 1};
    body->m_velocity = {1, 0, 0};
    c.spoil(*body);
    LogCapture log;
    body->Integrate(0.1f);
    // The second step shows that the body stays stopped without logging again. The Transform and
    // target begin at the same point, so any movement away from (1, 1, 1) would have come from the
    // spoiled values or the leftover velocity.
    body->Integrate(0.1f);
    EXPECT_TRUE(log.Contains("RigidBody of \"Sloop\": " + std::string(c.reported), LogLevel::Error));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "reported once, not every step";
    EXPECT_EQ(m_transform->position, glm::vec3(1, 1, 1)) << "the bad value never reaches the Transform";
    EXPECT_EQ(body->m_lastVelocity, glm::vec3(0.0f));
    EXPECT_EQ(body->m_velocity, glm::vec3(0.0f));
  }
}

TEST_F(RigidBodyTest, NonFiniteTargetStaysStoppedUntilTheTransformMovesIt) {
  RigidBody* body = MakeBody("Sloop");
  body->m_targetPosition.x = kNaN;
  LogCapture log;
  body->Integrate(0.1f);
  // A fresh, finite velocity does not revive the body while its target is still NaN.
  body->m_velocity = {1, 0, 0};
  body->Integrate(0.1f);
  EXPECT_EQ(m_transform->position, glm::vec3(0.0f));

  // Moving the Transform gives the body a finite target again. The next step shows 2, then
  // advances the target by 1 * 0.1 to 2.1.
  m_transform->SetPosition({2, 0, 0});
  body->m_velocity = {1, 0, 0};
  body->Integrate(0.1f);
  EXPECT_EQ(m_transform->position, glm::vec3(2, 0, 0));
  EXPECT_FLOAT_EQ(body->m_targetPosition.x, 2.1f);
}

TEST_F(RigidBodyTest, NonFiniteVelocityChangeStopsTheBody) {
  RigidBody* body = MakeBody("Junk");
  body->m_velocity = {1, 2, 3};
  body->ApplyVelocityChange({1, 1, 1});
  EXPECT_EQ(body->m_velocity, glm::vec3(2, 3, 4));

  LogCapture log;
  // The bad change is not merely ignored: the velocity drops from (2, 3, 4) to zero, so the body
  // stops.
  body->ApplyVelocityChange({kNaN, 0, 0});
  EXPECT_EQ(body->m_velocity, glm::vec3(0.0f));
  EXPECT_TRUE(log.Contains("RigidBody of \"Junk\": the velocity change is not a finite number", LogLevel::Error));
}
