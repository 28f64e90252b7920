/*
 * Checks the component that holds a curve's control points, precision and playback state, and
 * moves its owner along the curve. The first tests cover its JSON form: a round trip through an
 * archetype file, the defaults for absent keys, and the errors for values of the wrong type. The
 * last one drives PlayStep, which writes the position into the owner's Transform and the target of
 * its RigidBody. Spaces, objects and file paths come from the SceneFileTest fixture.
 */
#include "Math/BezierCurveComp.h"

#include <gtest/gtest.h>

#include "Composition/Transform.h"
#include "Physics/RigidBody/RigidBody.h"
#include "support/SceneFileFixture.h"

using BezierCurveCompTest = SceneFileTest;

// The stored values differ from the defaults (paused, loop, precision 32 instead of 100), so a key
// lost on the way shows up. The points are compared exactly, and 0.1 has no exact binary form, so
// the text must keep enough digits to give back the same float.
TEST_F(BezierCurveCompTest, CurveWithThreePointsTravelsThroughAnArchetypeFile) {
  Space* level = MakeSpace();
  GameObject* path = MakeObject("IntroPath", level);
  auto* curve = Attach<BezierCurveComp>(path, "BezierCurveComp");
  curve->controlPoints = {{0.0f, 0.0f, 0.0f}, {5.0f, 10.0f, -2.5f}, {0.1f, 0.0f, 20.0f}};
  curve->playback.paused = true;
  curve->playback.loop = true;
  curve->playback.interpolationTime = 4.0f;  // not stored
  curve->precision = 32;

  const std::string file = PathOf("IntroPath.json");
  ASSERT_TRUE(path->SaveToFile(file));
  GameObject* loaded = level->CreateObject(file);
  auto* loadedCurve = loaded->GetComponent<BezierCurveComp>();
  ASSERT_NE(loadedCurve, nullptr);
  EXPECT_EQ(loadedCurve->controlPoints, curve->controlPoints);
  EXPECT_TRUE(loadedCurve->playback.paused);
  EXPECT_FALSE(loadedCurve->playback.active);
  EXPECT_TRUE(loadedCurve->playback.loop);
  EXPECT_EQ(loadedCurve->precision, 32);
  // The 4 set above does not reach the file, so the loaded component keeps its default of 10.
  EXPECT_EQ(loadedCurve->playback.interpolationTime, 10.0f);
  EXPECT_EQ(loadedCurve->playback.currentTime, 0.0f);
}

// Absent keys leave the defaults, which is why cases without "precision" expect 100. A precision
// that is given but below 1 is raised to 1, so both 0 and -40 read as 1.
TEST_F(BezierCurveCompTest, JsonKeysAndTheirEdgeCases) {
  struct Case {
    const char* name;
    const char* json;
    std::vector<glm::vec3> points;
    int32_t precision;
  };
  const Case cases[] = {
      {"no points", R"({"precision": 7})", {}, 7},
      {"null points", R"({"controlpoints": null})", {}, 100},
      {"a point without pos or with a member missing reads the rest as 0",
       R"({"controlpoints": [{}, {"pos": {"x": 1, "z": 3}}, {"pos": null}]})",
       {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 0.0f}},
       100},
      {"a precision below 1 becomes 1", R"({"precision": 0})", {}, 1},
      {"a negative precision becomes 1", R"({"precision": -40})", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new component for each case, so that no value read earlier can pass for a default.
    BezierCurveComp curve;
    nlohmann::json value = nlohmann::json::parse(c.json);
    curve.FromJson(value);
    EXPECT_EQ(curve.controlPoints, c.points);
    EXPECT_EQ(curve.precision, c.precision);
  }

  BezierCurveComp empty;
  nlohmann::json saved;
  empty.ToJson(saved);
  // Whole objects are compared, so an extra key fails as well: an empty curve writes no
  // "controlpoints", and neither the clock nor the interpolation time is stored.
  EXPECT_EQ(saved, nlohmann::json::parse(R"({"active": false, "loop": false, "paused": false, "precision": 100})"));
}

// Unlike a null list, a value of the wrong type must throw, and the message must say what was
// found. Elements count from 0, so the 4 in second place is reported as element 1.
TEST_F(BezierCurveCompTest, MalformedPointListsFailTheRead) {
  struct Case {
    const char* name;
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {"points that are no list", R"({"controlpoints": {"pos": {"x": 1}}})",
       "\"controlpoints\" must be an array, but is object"},
      {"a point that is no object", R"({"controlpoints": [{"pos": {"x": 1}}, 4]})",
       "\"controlpoints\" element 1 must be an object, but is number"},
      {"a flag that is a number", R"({"paused": 1})", "type must be boolean, but is number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BezierCurveComp curve;
    nlohmann::json value = nlohmann::json::parse(c.json);
    try {
      curve.FromJson(value);
      // Reached only if FromJson returned normally; a missing exception would otherwise pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

// At 1 of 2 the fraction is 0.5 and the three points weigh 1/4, 1/2 and 1/4. That makes x = 4/2 +
// 8/4 = 4 and y = 8/2 = 4, halfway along but only half as high as the middle control point.
TEST_F(BezierCurveCompTest, PlayStepMovesTheOwnerAlongTheCurve) {
  GameObject* ship = MakeObject("ship", MakeSpace());
  auto* transform = Attach<Transform>(ship, "Transform");
  auto* body = Attach<RigidBody>(ship, "RigidBody");
  auto* curve = Attach<BezierCurveComp>(ship, "BezierCurveComp");
  curve->controlPoints = {{0.0f, 0.0f, 0.0f}, {4.0f, 8.0f, 0.0f}, {8.0f, 0.0f, 0.0f}};
  curve->playback.interpolationTime = 2.0f;

  curve->PlayStep(1.0f);
  EXPECT_EQ(transform->position, glm::vec3(0.0f)) << "an inactive curve moves nothing";

  curve->playback.active = true;
  curve->PlayStep(1.0f);
  EXPECT_EQ(transform->position, glm::vec3(4.0f, 4.0f, 0.0f)) << "half way along";
  // The body's target must follow the Transform, so that the two agree on where the owner is.
  EXPECT_EQ(body->m_targetPosition, transform->position);

  // The clock would reach 6, past the end at 2. Without loop it stops there, and this same step
  // still places the owner on the last point.
  curve->PlayStep(5.0f);
  EXPECT_EQ(transform->position, glm::vec3(8.0f, 0.0f, 0.0f)) << "stops on the last point";
  EXPECT_FALSE(curve->playback.active);

  // Without a Transform the clock does not run either.
  ship->RemoveComponent(transform);
  // The finished run switched playback off and left the clock at its end. Both are set back, so
  // that a clock that still ran would show as 1 instead of 0.
  curve->playback.active = true;
  curve->playback.currentTime = 0.0f;
  curve->PlayStep(1.0f);
  EXPECT_EQ(curve->playback.currentTime, 0.0f);
}
