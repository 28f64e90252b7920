/*
 * Runs whole collision passes on small scenes and checks the results in two places: the published
 * events, read through m_events, and the bodies' m_targetPosition, m_velocity and m_force. A pass
 * sets its contacts against those of the pass before to tell Started, Persisted and Ended apart,
 * so many tests run several passes and move Transforms in between. A bounce takes the approach
 * speed from m_lastVelocity and adds its answer to m_velocity, so a test may set one or both. The
 * broad phase tests compare a pass with a plain walk over every pair.
 */
#include "Physics/CollisionSystem.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "CollisionSceneFixture.h"
#include "support/LogCapture.h"

namespace {
using Events = std::vector<std::string>;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

class CollisionSystemTest : public CollisionSceneTest {};

// --- Events ------------------------------------------------------------------------------------------------------

TEST_F(CollisionSystemTest, PairGivesStartedPersistedEndedBothWaysAcrossFrames) {
  GameObject* ball = Dynamic("ball", glm::vec3(0.0f));
  GameObject* ship = Dynamic("ship", glm::vec3(1.5f, 0.0f, 0.0f));
  AddSphere(ball, 1.0f, GHOST);
  AddSphere(ship, 1.0f, SOLID);

  Pass();
  EXPECT_EQ(m_events.Take(), (Events{"Started ball ship", "Started ship ball"}));
  Pass();
  EXPECT_EQ(m_events.Take(), (Events{"Persisted ball ship", "Persisted ship ball"}));
  // At 1.5 apart the unit spheres overlap; at 5 apart they exceed the radii's sum of 2. Ended is
  // published once, so the pass after it is silent.
  ship->GetComponent<Transform>()->position.x = 5.0f;
  Pass();
  EXPECT_EQ(m_events.Take(), (Events{"Ended ball ship", "Ended ship ball"}));
  Pass();
  EXPECT_TRUE(m_events.Take().empty());
}

TEST_F(CollisionSystemTest, VolumesFollowTheirOwnersAgainOnceThePassIsOver) {
  GameObject* ship = Dynamic("ship", glm::vec3(0.0f));
  AddCubePolygon(ship, glm::vec3(1.0f));
  AddSphere(ship, 1.0f, GHOST);
  Pass();
  auto* transform = ship->GetComponent<Transform>();
  // The pass saw the ship at the origin. A volume still holding the placement it had during that
  // pass would answer (0, 0, 0) below instead of the new position.
  transform->position = {4, 5, 6};
  transform->rotation = {0, 90, 0};
  // The debug drawing and the editor read the volumes between passes.
  for (const BoundingVolumeEntry& entry : ship->boundingVolumes) {
    EXPECT_EQ(entry.volume->GetOwnerTransformPosition(), glm::vec3(4, 5, 6));
    EXPECT_EQ(entry.volume->GetOwnerTransformRotation(), transform->GetRotationMatrix());
  }
}

TEST_F(CollisionSystemTest, OneFrameOrdersObjectPairsBeforeShapesAndEndedWithPersistedBeforeStarted) {
  AddSea();
  // leaving and staying are 1 apart with radii of 1, and the buoy's lowest point is y = -0.5, so
  // these touch something in the first pass. The gull's lowest point is y = 4 and the rock is 19
  // from its nearest neighbour on that side.
  GameObject* leaving = Dynamic("leaving", glm::vec3(0.0f, 10.0f, 0.0f));
  GameObject* staying = Dynamic("staying", glm::vec3(1.0f, 10.0f, 0.0f));
  GameObject* rock = Static("rock", glm::vec3(20.0f, 10.0f, 0.0f));
  GameObject* buoy = Dynamic("buoy", glm::vec3(30.0f, 0.5f, 0.0f));
  GameObject* gull = Dynamic("gull", glm::vec3(40.0f, 5.0f, 0.0f));
  for (GameObject* object : {leaving, staying, rock}) AddSphere(object, 1.0f, GHOST);
  AddSphere(buoy, 1.0f, GHOST);
  AddSphere(gull, 1.0f, GHOST);

  Pass();
  EXPECT_EQ(m_events.Take(), (Events{"Started leaving staying", "Started staying leaving", "Started buoy -"}));

  // leaving ends its pair, staying starts touching the rock, the buoy stays in the sea, the gull lands on it.
  leaving->GetComponent<Transform>()->position.x = -10.0f;
  // At x = 19 staying is 1 from the rock. The new pair is published from the dynamic object's side
  // first and then mirrored for the static one.
  staying->GetComponent<Transform>()->position.x = 19.0f;
  gull->GetComponent<Transform>()->position.y = 0.5f;
  Pass();
  EXPECT_EQ(m_events.Take(), (Events{"Ended leaving staying", "Ended staying leaving", "Started staying rock",
                                     "Started rock staying", "Persisted buoy -", "Started gull -"}));

  // Raising the buoy puts its lowest point at y = 4. Ended and Persisted go out in one run in
  // contact order, so the buoy's Ended comes before the gull's Persisted.
  buoy->GetComponent<Transform>()->position.y = 5.0f;
  Pass();
  EXPECT_EQ(m_events.Take(), (Events{"Persisted staying rock", "Persisted rock staying", "Ended buoy -",
                                     "Persisted gull -"}));
}

TEST_F(CollisionSystemTest, ObjectDestroyedInItsStartedHandlerAndANewOneAtItsAddressStartsAgain) {
  GameObject* ship = Static("ship", glm::vec3(0.0f));
  AddBox(ship, glm::vec3(2.0f), SOLID);
  GameObject* ball = Dynamic("ball", glm::vec3(0.0f, 2.5f, 0.0f));
  AddSphere(ball, 1.0f, GHOST);

  // The ball's hit logic destroys it on its first touch, as cannon balls do.
  m_events.onEvent = [](const std::string& kind, GameObject* a, GameObject*) {
    // Destroy only marks the ball and the memory is given back in DestroyDeadObjects, so both
    // events of this contact can still name it.
    if (kind == "Started" && a->name == "ball") a->Destroy();
  };
  Pass();
  EXPECT_EQ(m_events.Take(), (Events{"Started ball ship", "Started ship ball"}));
  GameObject* const freed = ball;
  m_level->DestroyDeadObjects();

  // A new ball gets the freed memory and arrives at the same place.
  GameObject* next = Dynamic("ball", glm::vec3(0.0f, 2.5f, 0.0f));
  ASSERT_EQ(next, freed) << "the pool reuses the last freed slot; this scenario depends on it";
  AddSphere(next, 1.0f, GHOST);
  Pass();
  EXPECT_EQ(m_events.Take(), (Events{"Started ball ship", "Started ship ball"}));
}

TEST_F(CollisionSystemTest, ObjectDestroyedMidContactGivesNoEventNamingIt) {
  AddSea();
  GameObject* ship = Static("ship", glm::vec3(0.0f));
  AddBox(ship, glm::vec3(2.0f), SOLID);
  GameObject* ball = Dynamic("ball", glm::vec3(0.0f, 2.5f, 0.0f));
  AddSphere(ball, 1.0f, GHOST);
  AddSphere(ball, 3.0f, GHOST);  // also reaches the sea
  Pass();
  Pass();
  // Each pass gives three events: two for the pair, although both of the ball's spheres touch the
  // ship, and one for the larger sphere, whose lowest point is 2.5 - 3 = -0.5. The static ship
  // also dips into the sea, but it gives no shape event. Two passes make six.
  EXPECT_EQ(m_events.Take().size(), 6u);

  ball->Destroy();
  m_level->DestroyDeadObjects();
  Pass();
  EXPECT_TRUE(m_events.Take().empty()) << "the survivor hears nothing about a freed object";
}

TEST_F(CollisionSystemTest, ListenerThatFreesAnObjectDuringPublishingStopsItsLaterEvents) {
  GameObject* ship = Static("ship", glm::vec3(0.0f));
  AddBox(ship, glm::vec3(2.0f), SOLID);
  GameObject* ball = Dynamic("ball", glm::vec3(0.0f, 2.5f, 0.0f));
  AddSphere(ball, 1.0f, GHOST);
  GameObject* other = Dynamic("other", glm::vec3(0.0f, -2.5f, 0.0f));
  AddSphere(other, 1.0f, GHOST);

  m_events.onEvent = [&](const std::string&, GameObject* a, GameObject*) {
    // Freed at once rather than marked dead: its remaining events must not be published.
    if (a == ball) Factory::GetInstance().Destroy(ball);
  };
  Pass();
  EXPECT_EQ(m_events.Take(), (Events{"Started ball ship", "Started other ship", "Started ship other"}));
  Pass();
  EXPECT_EQ(m_events.Take(), (Events{"Persisted other ship", "Persisted ship other"}));
}

TEST_F(CollisionSystemTest, ClearingTheListsDropsContactsAndShapesWithoutEndedEvents) {
  AddSea();
  GameObject* buoy = Dynamic("buoy", glm::vec3(0.0f, 0.5f, 0.0f));
  AddSphere(buoy, 1.0f, GHOST);
  GameObject* gull = Dynamic("gull", glm::vec3(1.0f, 0.5f, 0.0f));
  AddSphere(gull, 1.0f, GHOST);
  Pass();
  // Two events for the pair, which is 1 apart, and one shape event for each of the two objects.
  EXPECT_EQ(m_events.Take().size(), 4u);

  CollisionSystem& collisions = CollisionSystem::GetInstance();
  collisions.ClearLists();
  EXPECT_TRUE(collisions.m_staticShapes.empty()) << "the next level's sea registers its own water box";
  // The objects still overlap each other and the water, so silence here shows that ClearLists took
  // them out of the pass and did not merely forget their contacts.
  Pass();
  EXPECT_TRUE(m_events.Take().empty());
}

TEST_F(CollisionSystemTest, RemovedSeaTakesItsContactsAlongAndANewSeaStartsAgain) {
  AddSea();
  GameObject* buoy = Dynamic("buoy", glm::vec3(0.0f, 0.5f, 0.0f));
  AddSphere(buoy, 1.0f, GHOST);
  Pass();
  EXPECT_EQ(m_events.Take(), Events{"Started buoy -"});

  // Removing a shape has to drop the contacts recorded for it as well, or the next pass would
  // publish an Ended for a shape whose owner may have freed it. Adding the same address again
  // begins from nothing, so the buoy gets Started and not Persisted.
  CollisionSystem::GetInstance().RemoveStaticShape(&m_water);
  EXPECT_TRUE(CollisionSystem::GetInstance().m_staticShapes.empty());
  Pass();
  EXPECT_TRUE(m_events.Take().empty()) << "no event is left pointing at a freed shape";
  AddSea();
  Pass();
  EXPECT_EQ(m_events.Take(), Events{"Started buoy -"});
}

TEST_F(CollisionSystemTest, TwoTouchingVolumesOnTheSeaGiveTwoShapeEventsAndFloatersNone) {
  AddSea();
  GameObject* ship = Dynamic("ship", glm::vec3(0.0f, 0.5f, 0.0f));
  // Shape contacts are kept per volume, unlike object contacts, which are kept per pair of
  // objects. The sphere and the first box each reach y = -0.5 and give one event; the FLOATER box
  // is just as deep and gives none.
  AddSphere(ship, 1.0f, GHOST);
  AddBox(ship, glm::vec3(1.0f), GHOST);
  AddBox(ship, glm::vec3(1.0f), FLOATER);
  Pass();
  EXPECT_EQ(m_events.Take(), (Events{"Started ship -", "Started ship -"}));
}

TEST_F(CollisionSystemTest, FloaterFirstInAPairIsNotRecordedButTheOtherOrderIs) {
  struct Case {
    const char* name;
    bool floaterFirst;
    Events expected;
  };
  // The group of the volume that comes first in the pair decides, so the same overlap is recorded
  // or not depending on list order. Reordering the object lists would change which of these
  // touches are published.
  const Case cases[] = {{"boat first in the list", true, {}},
                        {"ball first in the list", false, {"Started ball boat", "Started boat ball"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionSystem::GetInstance().ClearLists();
    GameObject* first = Dynamic(c.floaterFirst ? "boat" : "ball", glm::vec3(0.0f));
    GameObject* second = Dynamic(c.floaterFirst ? "ball" : "boat", glm::vec3(1.0f, 0.0f, 0.0f));
    AddSphere(first, 1.0f, c.floaterFirst ? FLOATER : GHOST);
    AddSphere(second, 1.0f, c.floaterFirst ? GHOST : FLOATER);
    Pass();
    EXPECT_EQ(m_events.Take(), c.expected);
  }
}

TEST_F(CollisionSystemTest, NoDynamicObjectsMeansOnlyLastFramesContactsEnd) {
  GameObject* a = Dynamic("a", glm::vec3(0.0f));
  GameObject* b = Static("b", glm::vec3(1.0f, 0.0f, 0.0f));
  AddSphere(a, 1.0f, GHOST);
  AddSphere(b, 1.0f, GHOST);
  Pass();
  m_events.Take();
  // With the list empty there is nothing to test, but the contact of the pass before must still be
  // closed. Returning early from the pass would lose these two Ended events.
  CollisionSystem::GetInstance().m_dynamicObjects.clear();
  Pass();
  EXPECT_EQ(m_events.Take(), (Events{"Ended a b", "Ended b a"}));
}

// --- Response ----------------------------------------------------------------------------------------------------

TEST_F(CollisionSystemTest, SolidPairsArePushedApartByInverseMass) {
  struct Case {
    const char* name;
    bool secondStatic;
    float invMassA, invMassB;
    glm::vec3 moveA, moveB;
  };
  // The spheres are 1.8 apart and overlap by 0.2, which is split by inverse mass over the sum of
  // both: with 3 and 1, a takes 0.2 * 3 / 4 = 0.15 and b takes 0.05. A static body counts as 0
  // although its m_invMass is 1, and so does a negative value. When the sum is 0 there must be no
  // push, as the share would be 0 / 0.
  const Case cases[] = {
      {"equal dynamic spheres", false, 1.0f, 1.0f, glm::vec3(-0.1f, 0, 0), glm::vec3(0.1f, 0, 0)},
      {"heavier second", false, 3.0f, 1.0f, glm::vec3(-0.15f, 0, 0), glm::vec3(0.05f, 0, 0)},
      {"static second takes nothing", true, 1.0f, 1.0f, glm::vec3(-0.2f, 0, 0), glm::vec3(0.0f)},
      {"both of zero inverse mass", false, 0.0f, 0.0f, glm::vec3(0.0f), glm::vec3(0.0f)},
      {"negative inverse mass is immovable", false, -1.0f, 1.0f, glm::vec3(0.0f), glm::vec3(0.2f, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionSystem::GetInstance().ClearLists();
    GameObject* a = Dynamic("a", glm::vec3(0.0f), c.invMassA);
    GameObject* b = Body("b", c.secondStatic ? RigidBodyState::Static : RigidBodyState::Dynamic,
                         glm::vec3(1.8f, 0.0f, 0.0f), c.invMassB);
    AddSphere(a, 1.0f);
    AddSphere(b, 1.0f);
    Pass();
    ExpectNear(BodyOf(a).m_targetPosition, c.moveA);
    ExpectNear(BodyOf(b).m_targetPosition, glm::vec3(1.8f, 0.0f, 0.0f) + c.moveB);
    EXPECT_EQ(m_events.Take(), (Events{"Started a b", "Started b a"})) << "a touch is reported however it is answered";
  }
}

TEST_F(CollisionSystemTest, DynamicSphereOnAStaticBoxMovesByTheWholeDepth) {
  GameObject* sphere = Dynamic("sphere", glm::vec3(0.0f, 1.8f, 0.0f));
  AddSphere(sphere, 1.0f);
  GameObject* box = Static("box", glm::vec3(0.0f));
  AddBox(box, glm::vec3(1.0f));
  Pass();
  // The sphere reaches down to y = 0.8 and the box up to y = 1, so the depth is 0.2 and the sphere
  // takes all of it.
  ExpectNear(BodyOf(sphere).m_targetPosition, glm::vec3(0.0f, 2.0f, 0.0f));
  ExpectNear(BodyOf(box).m_targetPosition, glm::vec3(0.0f));
}

TEST_F(CollisionSystemTest, ApproachingSolidsBounceWithTheSquaredShare) {
  struct Case {
    const char* name;
    bool secondStatic;
    glm::vec3 velocityA, velocityB;
    glm::vec3 changeA, changeB;
  };
  const glm::vec3 kX(1.0f, 0.0f, 0.0f);
  // With equal inverse masses each share is 0.5, which gives the change of 0.95. Against a static
  // object the share is 1, so the change is 2 * 1.9 = 3.8 and the sphere leaves at -1.8. Bodies
  // already moving apart must get no change, since the formula would then pull them back together.
  const Case cases[] = {
      // Approaching at 2 m/s along the normal, restitution 0.9: 2 * 1.9 * 0.5^2.
      {"dynamic pair", false, kX, -kX, -0.95f * kX, 0.95f * kX},
      {"against a static object", true, 2.0f * kX, glm::vec3(0.0f), -3.8f * kX, glm::vec3(0.0f)},
      {"separating pair", false, -kX, kX, glm::vec3(0.0f), glm::vec3(0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionSystem::GetInstance().ClearLists();
    GameObject* a = Dynamic("a", glm::vec3(0.0f));
    GameObject* b = Body("b", c.secondStatic ? RigidBodyState::Static : RigidBodyState::Dynamic,
                         glm::vec3(1.8f, 0.0f, 0.0f));
    AddSphere(a, 1.0f);
    AddSphere(b, 1.0f);
    // Giving both velocities the same value lets the bounce be read by subtracting the starting
    // velocity from m_velocity.
    for (auto [object, velocity] : {std::pair{a, c.velocityA}, std::pair{b, c.velocityB}}) {
      BodyOf(object).m_lastVelocity = velocity;
      BodyOf(object).m_velocity = velocity;
    }
    Pass();
    ExpectNear(BodyOf(a).m_velocity - c.velocityA, c.changeA);
    ExpectNear(BodyOf(b).m_velocity - c.velocityB, c.changeB);
    // The push apart happens whether or not they bounce.
    EXPECT_LT(BodyOf(a).m_targetPosition.x, 0.0f);
  }
}

TEST_F(CollisionSystemTest, GhostTouchesAreReportedButNeverPushed) {
  // The shot's centre lies on the boat's top face at y = 0.5, so the two clearly overlap. One
  // GHOST volume in the pair is enough to leave both bodies alone, and the exact comparisons leave
  // no room for even a tiny push.
  GameObject* shot = Dynamic("shot", glm::vec3(0.0f, 0.5f, 0.0f));
  AddSphere(shot, 0.5f, GHOST);
  BodyOf(shot).m_lastVelocity = BodyOf(shot).m_velocity = glm::vec3(0.0f, -20.0f, 0.0f);
  GameObject* boat = Dynamic("boat", glm::vec3(0.0f));
  AddBox(boat, glm::vec3(2.0f, 0.5f, 1.0f), SOLID);
  Pass();
  EXPECT_EQ(m_events.Take(), (Events{"Started shot boat", "Started boat shot"}));
  EXPECT_EQ(BodyOf(shot).m_targetPosition, glm::vec3(0.0f, 0.5f, 0.0f));
  EXPECT_EQ(BodyOf(shot).m_velocity, glm::vec3(0.0f, -20.0f, 0.0f));
  EXPECT_EQ(BodyOf(boat).m_targetPosition, glm::vec3(0.0f));
  EXPECT_EQ(BodyOf(boat).m_velocity, glm::vec3(0.0f));
}

TEST_F(CollisionSystemTest, SolidStaticShapePushesAndBouncesTheObject) {
  AddSea(SOLID);
  // The rock's lowest point is 0.5 below the surface. The shape takes no share, so the rock rises
  // by the full 0.5 to y = 1 and its velocity goes from -2 to 1.8.
  GameObject* rock = Dynamic("rock", glm::vec3(0.0f, 0.5f, 0.0f));
  AddSphere(rock, 1.0f);
  BodyOf(rock).m_lastVelocity = BodyOf(rock).m_velocity = glm::vec3(0.0f, -2.0f, 0.0f);
  Pass();
  ExpectNear(BodyOf(rock).m_targetPosition, glm::vec3(0.0f, 1.0f, 0.0f));
  ExpectNear(BodyOf(rock).m_velocity, glm::vec3(0.0f, -2.0f + 2.0f * 1.9f, 0.0f));
  EXPECT_EQ(m_events.Take(), Events{"Started rock -"});
}

// --- Nothing that is not a number reaches a body ------------------------------------------------------------

TEST_F(CollisionSystemTest, CoincidentSphereCentresSeparateAlongY) {
  // With both centres at (3, 3, 3) the depth is the radii's sum, 2, and each body takes half of it
  // along the fallback axis: a goes up to y = 4 and b down to y = 2. Normalising the zero
  // difference would put NaN into both targets.
  GameObject* a = Dynamic("a", glm::vec3(3.0f));
  GameObject* b = Dynamic("b", glm::vec3(3.0f));
  AddSphere(a, 1.0f);
  AddSphere(b, 1.0f);
  BodyOf(b).m_lastVelocity = glm::vec3(0.0f, 1.0f, 0.0f);
  Pass();
  ExpectNear(BodyOf(a).m_targetPosition, glm::vec3(3.0f, 4.0f, 3.0f));
  ExpectNear(BodyOf(b).m_targetPosition, glm::vec3(3.0f, 2.0f, 3.0f));
  EXPECT_TRUE(IsFinite(BodyOf(a).m_velocity) && IsFinite(BodyOf(b).m_velocity));
  EXPECT_GT(BodyOf(a).m_velocity.y, 0.0f) << "b rising into a bounces a up";
}

TEST_F(CollisionSystemTest, SphereCentredOnAPlaneLeavesAlongItsNormal) {
  Plane ground(glm::vec3(0.0f, 1.0f, 0.0f), 0.0f);
  CollisionSystem::GetInstance().AddStaticShape(&ground, SOLID);
  // The centre is on the plane, so its side cannot tell the way out; the plane's normal does, and
  // the depth is the radius, 0.5.
  GameObject* ball = Dynamic("ball", glm::vec3(2.0f, 0.0f, 0.0f));
  AddSphere(ball, 0.5f);
  BodyOf(ball).m_lastVelocity = glm::vec3(0.0f, -1.0f, 0.0f);
  Pass();
  ExpectNear(BodyOf(ball).m_targetPosition, glm::vec3(2.0f, 0.5f, 0.0f));
  EXPECT_TRUE(IsFinite(BodyOf(ball).m_velocity));
  EXPECT_EQ(m_events.Take(), Events{"Started ball -"});
}

TEST_F(CollisionSystemTest, BrokenBodiesAndVolumesNeverPutNaNIntoABody) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> addBrokenVolume;  // before its good sphere
    std::function<void(RigidBody&)> breakBody;          // after every step, so the pass sees it
  };
  const auto none = [](RigidBody&) {};
  const auto noVolume = [](GameObject*) {};
  // breakBody spoils a number that the response calculates with, while addBrokenVolume adds a
  // volume whose size, points or radius are unusable. As that volume comes before the good sphere,
  // the pass has to get past it and still test the object's next volume.
  const Case cases[] = {
      {"NaN velocity", noVolume, [](RigidBody& a) { a.m_lastVelocity = a.m_velocity = glm::vec3(kNaN, 0, 0); }},
      {"NaN restitution", noVolume, [](RigidBody& a) { a.m_restitution = kNaN; }},
      {"NaN inverse mass", noVolume, [](RigidBody& a) { a.m_invMass = kNaN; }},
      {"infinite inverse mass", noVolume, [](RigidBody& a) { a.m_invMass = std::numeric_limits<float>::infinity(); }},
      {"zero-size box", [](GameObject* a) { AddBox(a, glm::vec3(0.0f)); }, none},
      {"zero-size oriented box", [](GameObject* a) { AddOrientedBox(a, glm::vec3(0.0f), glm::vec3(30.0f)); }, none},
      {"polygon with two points",
       [](GameObject* a) {
         auto polygon = std::make_shared<ConvexPolygonVolume>();
         polygon->SetMeshVertices({glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f)});
         a->AddBoundingVolume(polygon, SOLID, false);
       },
       none},
      {"polygon without a mesh",
       [](GameObject* a) { a->AddBoundingVolume(std::make_shared<ConvexPolygonVolume>(), SOLID, false); }, none},
      {"NaN sphere radius", [](GameObject* a) { AddSphere(a, kNaN); }, none},
  };
  Plane ground(glm::vec3(0.0f, 1.0f, 0.0f), 0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    CollisionSystem::GetInstance().ClearLists();
    CollisionSystem::GetInstance().AddStaticShape(&m_water, SOLID);
    CollisionSystem::GetInstance().AddStaticShape(&ground, SOLID);
    GameObject* a = Dynamic("a", glm::vec3(0.0f, 0.2f, 0.0f));
    GameObject* b = Dynamic("b", glm::vec3(0.5f, 0.2f, 0.0f));
    GameObject* rock = Static("rock", glm::vec3(-0.5f, 0.2f, 0.0f));
    AddSphere(b, 1.0f);
    AddBox(rock, glm::vec3(1.0f));
    c.addBrokenVolume(a);
    AddSphere(a, 1.0f);
    // Several rounds let a bad value left by one pass travel through the next physics step, so one
    // that shows up late is caught too.
    for (int frame = 0; frame < 3; ++frame) {
      PhysicsWorld::GetInstance().Step(1.0f / 60.0f);
      c.breakBody(BodyOf(a));
      // Sends b toward a and down toward the ground in every frame, so that the bounce arithmetic
      // is exercised along with the push.
      BodyOf(b).m_lastVelocity = glm::vec3(-1.0f, -1.0f, 0.0f);
      Pass();
      for (GameObject* object : {a, b, rock}) {
        EXPECT_TRUE(IsFinite(BodyOf(object).m_targetPosition)) << object->name;
        EXPECT_TRUE(IsFinite(BodyOf(object).m_force)) << object->name;
      }
      // a is left out because the first case puts NaN into its velocity itself; what matters is
      // that it does not spread to the bodies a touches.
      for (GameObject* object : {b, rock}) EXPECT_TRUE(IsFinite(BodyOf(object).m_velocity)) << object->name;
    }
    EXPECT_FALSE(m_events.Take().empty()) << "the good volumes still touch";
    for (GameObject* object : {a, b, rock}) Factory::GetInstance().Destroy(object);
  }
}

TEST_F(CollisionSystemTest, VerticalPolygonContactIsReportedButPushesNothing) {
  // Polygon contacts push only sideways; one box resting squarely on another has nothing sideways to give.
  GameObject* crate = Dynamic("crate", glm::vec3(0.0f, 1.9f, 0.0f));
  AddCubePolygon(crate, glm::vec3(1.0f));
  GameObject* deck = Static("deck", glm::vec3(0.0f));
  AddCubePolygon(deck, glm::vec3(4.0f, 1.0f, 4.0f));
  Pass();
  EXPECT_EQ(m_events.Take(), (Events{"Started crate deck", "Started deck crate"}));
  EXPECT_EQ(BodyOf(crate).m_targetPosition, glm::vec3(0.0f, 1.9f, 0.0f));
}

// --- Buoyancy ----------------------------------------------------------------------------------------------------

TEST_F(CollisionSystemTest, FloaterInTheSeaIsLiftedByTheWaterItDisplaces) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> addVolume;
    float centreY;
    float submerged;
  };
  // The submerged volumes come from the part below y = 0. The sphere's cap is pi h^2 (3 - h) / 3
  // with h = 0.5, about 0.6545. The box has a base of 2 * 4 = 8, so 0.3 deep gives 2.4. Centred at
  // y = -0.7 its bottom is 1.2 down, but it is only 1 tall, so the volume stops at 8 instead of
  // 9.6.
  const Case cases[] = {
      {"sphere 0.5 deep", [](GameObject* o) { AddSphere(o, 1.0f, FLOATER); }, 0.5f, 0.6544985f},
      {"box 0.3 deep", [](GameObject* o) { AddBox(o, glm::vec3(1.0f, 0.5f, 2.0f), FLOATER); }, 0.2f, 2.4f},
      {"box deeper than it is tall", [](GameObject* o) { AddBox(o, glm::vec3(1.0f, 0.5f, 2.0f), FLOATER); }, -0.7f,
       8.0f},
      {"oriented box 0.3 deep",
       [](GameObject* o) { AddOrientedBox(o, glm::vec3(1.0f, 0.5f, 2.0f), glm::vec3(0.0f), FLOATER); }, 0.2f, 2.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionSystem::GetInstance().ClearLists();
    AddSea();
    GameObject* buoy = Dynamic("buoy", glm::vec3(0.0f, c.centreY, 0.0f));
    c.addVolume(buoy);
    Pass();
    RigidBody& body = BodyOf(buoy);
    // Gravity times water density times displaced volume; 2.4 gives about 23449. The tolerance is
    // relative because the rounding error of a float grows with the force.
    const float lift = 9.8f * 997.0f * c.submerged;
    ExpectNear(body.m_force, glm::vec3(0.0f, lift, 0.0f), lift * 1e-5f);
    EXPECT_TRUE(body.m_inWater);
    EXPECT_TRUE(m_events.Take().empty()) << "a FLOATER volume is never recorded against the sea";
    Factory::GetInstance().Destroy(buoy);
  }
}

TEST_F(CollisionSystemTest, BuoyancyIsAddedOnlyOnTheFirstSubStep) {
  AddSea();
  GameObject* buoy = Dynamic("buoy", glm::vec3(0.0f, 0.5f, 0.0f));
  AddSphere(buoy, 1.0f, FLOATER);
  // Clearing the flag must hold back the lift, so a frame split into several sub-steps does not
  // add it again. m_inWater is set all the same, since it tells where the body is and not what was
  // applied.
  BodyOf(buoy).m_firstSubStep = false;
  Pass();
  EXPECT_EQ(BodyOf(buoy).m_force, glm::vec3(0.0f));
  EXPECT_TRUE(BodyOf(buoy).m_inWater);
}

TEST_F(CollisionSystemTest, FloaterDroppedIntoTheSeaComesToRestAtItsWaterLine) {
  struct Case {
    const char* name;
    float invMass;
    std::function<void(GameObject*)> addVolume;
    float restingY;  // where the displaced water weighs as much as the floater
  };
  // A box 1 x 1 across sinks mass / 997 m; a unit sphere of 2000 kg sinks h with (3 - h) h^2 pi / 3 = 2000 / 997.
  float capDepth = 0.0f;
  // Bisection for the cap depth. The first round tries depth 0, which displaces too little and
  // leaves low at 0; the loop's step then moves capDepth to the middle of the bracket. A depth
  // that displaces less than 2000 / 997 becomes low, any other becomes high. It settles near
  // 0.972, so the sphere's centre rests at about y = 0.028.
  for (float low = 0.0f, high = 2.0f; high - low > 1e-6f; capDepth = (low + high) * 0.5f)
    ((3.0f - capDepth) * capDepth * capDepth * 1.0471976f < 2000.0f / 997.0f ? low : high) = capDepth;
  // The inverse masses are 1 / 1000 and 1 / 2000. The box has a half height of 1 and sinks about
  // 1.003, so its centre comes to rest near y = -0.003.
  const Case cases[] = {
      {"box of 1000 kg", 0.001f, [](GameObject* o) { AddBox(o, glm::vec3(0.5f, 1.0f, 0.5f), FLOATER); },
       1.0f - 1000.0f / 997.0f},
      {"sphere of 2000 kg", 0.0005f, [](GameObject* o) { AddSphere(o, 1.0f, FLOATER); }, 1.0f - capDepth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionSystem::GetInstance().ClearLists();
    AddSea();
    GameObject* buoy = Dynamic("buoy", glm::vec3(0.0f, 2.0f, 0.0f), c.invMass);
    c.addVolume(buoy);
    // 20 s of frames of one physics step each.
    for (int frame = 0; frame < 1200; ++frame) {
      // The force added by a pass is used by the next frame's step, so the two must alternate.
      // Both floaters start with their lowest point at y = 1, fall in and need the time to stop
      // bobbing.
      PhysicsWorld::GetInstance().Step(1.0f / 60.0f);
      Pass();
    }
    const RigidBody& body = BodyOf(buoy);
    EXPECT_LT(std::fabs(body.m_velocity.y), 0.05f);
    EXPECT_NEAR(buoy->GetComponent<Transform>()->position.y, c.restingY, 0.02f);
    Factory::GetInstance().Destroy(buoy);
  }
}

// --- Broad phase -------------------------------------------------------------------------------------------------

namespace {
// One pass, then the same objects tested pair by pair in list order from the same starting state: the contacts
// (in order), the shape contacts (in order) and every body's answer must be the same. Returns the contact count.
size_t ExpectPassEqualsEveryPair(const std::vector<GameObject*>& objects) {
  CollisionSystem& collisions = CollisionSystem::GetInstance();
  collisions.Update();
  // Copies are needed because the second run below clears and refills the same vectors.
  const std::vector<ObjectContact> contacts = collisions.m_currentContacts;
  const std::vector<ShapeContact> shapeContacts = collisions.m_currentShapeContacts;
  std::vector<std::array<glm::vec3, 3>> answered;
  for (GameObject* object : objects) {
    RigidBody& body = *object->GetComponent<RigidBody>();
    answered.push_back({body.m_targetPosition, body.m_velocity, body.m_force});
    // Puts the body back to where the pass found it. m_lastVelocity stays, as both runs must read
    // the same approach speeds. Callers must therefore begin with m_velocity and m_force at zero
    // and the target at the Transform's position; otherwise the second run would start from
    // another state.
    body.m_targetPosition = object->GetComponent<Transform>()->position;
    body.m_velocity = glm::vec3(0.0f);
    body.m_force = glm::vec3(0.0f);
  }

  collisions.m_currentContacts.clear();
  collisions.m_currentShapeContacts.clear();
  const auto& dynamic = collisions.m_dynamicObjects;
  // The order is part of what is checked: dynamic pairs with i < j, then dynamic with static, then
  // shapes. Pushes add up in floats, where another order can change the last bits, and the
  // comparisons below are exact. The last argument is true just where the second object is static.
  for (size_t i = 0; i < dynamic.size(); ++i)
    for (size_t j = i + 1; j < dynamic.size(); ++j) collisions.CollideObjects(dynamic[i], dynamic[j], true, false);
  for (GameObject* d : dynamic)
    for (GameObject* s : collisions.m_staticObjects) collisions.CollideObjects(d, s, true, true);
  for (const StaticShape& shape : collisions.m_staticShapes)
    for (GameObject* d : dynamic) collisions.CollideWithShape(shape.shape, shape.group, d, true);

  EXPECT_EQ(collisions.m_currentContacts.size(), contacts.size());
  // Stopping at the shorter list means that a missing contact fails on the sizes above without
  // reading past an end.
  for (size_t i = 0; i < std::min(contacts.size(), collisions.m_currentContacts.size()); ++i) {
    EXPECT_EQ(collisions.m_currentContacts[i].a, contacts[i].a) << i;
    EXPECT_EQ(collisions.m_currentContacts[i].b, contacts[i].b) << i;
  }
  EXPECT_EQ(collisions.m_currentShapeContacts.size(), shapeContacts.size());
  for (size_t i = 0; i < std::min(shapeContacts.size(), collisions.m_currentShapeContacts.size()); ++i) {
    EXPECT_EQ(collisions.m_currentShapeContacts[i].shape, shapeContacts[i].shape) << i;
    EXPECT_EQ(collisions.m_currentShapeContacts[i].object, shapeContacts[i].object) << i;
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    const RigidBody& body = *objects[i]->GetComponent<RigidBody>();
    EXPECT_EQ(body.m_targetPosition, answered[i][0]) << objects[i]->name;
    EXPECT_EQ(body.m_velocity, answered[i][1]) << objects[i]->name;
    EXPECT_EQ(body.m_force, answered[i][2]) << objects[i]->name;
  }
  return contacts.size();
}
}  // namespace

TEST_F(CollisionSystemTest, PassFindsWhatTestingEveryPairInListOrderFinds) {
  // The fixed seed repeats the scene from run to run of one build. Distributions may give other
  // numbers in another standard library, so the scene is held to a minimum of contacts and not to
  // an exact count.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-12.0f, 12.0f);
  std::uniform_real_distribution<float> size(0.3f, 2.0f);
  std::uniform_int_distribution<int> pick(0, 3);
  const CollisionGroup groups[] = {SOLID, GHOST, WATER, FLOATER};
  AddSea();
  std::vector<GameObject*> objects;
  for (int i = 0; i < 120; ++i) {
    const glm::vec3 at(place(random), place(random) * 0.5f, place(random));
    // Every fourth object is static, 30 of the 120, and those with an odd index carry two volumes.
    // Halving y keeps the centres within 6 of the sea's surface, which runs through the middle of
    // the crowd.
    GameObject* object = i % 4 == 3 ? Static("s" + std::to_string(i), at) : Dynamic("d" + std::to_string(i), at);
    const int volumes = 1 + i % 2;
    for (int v = 0; v < volumes; ++v) {
      const CollisionGroup group = groups[pick(random)];
      const glm::vec3 half(size(random), size(random), size(random));
      switch (pick(random)) {
        case 0: AddSphere(object, half.x, group); break;
        case 1: AddBox(object, half, group); break;
        case 2: AddOrientedBox(object, half, glm::vec3(0.0f, place(random) * 10.0f, 0.0f), group); break;
        default: AddCubePolygon(object, half, group); break;
      }
    }
    // Only m_lastVelocity is set; m_velocity has to stay at zero for the reset in
    // ExpectPassEqualsEveryPair to restore the true starting state.
    BodyOf(object).m_lastVelocity = glm::vec3(place(random), place(random), place(random));
    objects.push_back(object);
  }
  EXPECT_GT(ExpectPassEqualsEveryPair(objects), 20u) << "the scene must be crowded enough to mean something";
}

// Layouts that a broad phase can get wrong: where bodies sit (a point of the unit cube, scaled to the scene) and
// how big each is.
TEST_F(CollisionSystemTest, PassFindsWhatTestingEveryPairFindsInAwkwardLayouts) {
  struct Case {
    const char* name;
    std::function<glm::vec3(std::mt19937&)> place;
    std::function<float(std::mt19937&, int)> size;
    size_t fewestContacts;
  };
  const auto uniform = [](std::mt19937& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  const auto anywhere = [uniform](std::mt19937& random) {
    return glm::vec3(uniform(random, -1, 1), uniform(random, -1, 1), uniform(random, -1, 1));
  };
  // fewestContacts keeps a layout from passing because there was nothing to find. On one spot, 68
  // dynamic and 22 static objects make 2278 + 1496 = 3774 overlapping pairs; the minimum is well
  // below that because pairs without a test, such as sphere and polygon, and pairs with a FLOATER
  // first are not recorded.
  const Case cases[] = {
      {"strung along x", [uniform](std::mt19937& r) { return glm::vec3(uniform(r, -60, 60), 0.5f, 0.0f); },
       [uniform](std::mt19937& r, int) { return uniform(r, 0.3f, 1.0f); }, 20},
      {"stacked up y", [uniform](std::mt19937& r) { return glm::vec3(0.0f, uniform(r, -60, 60), 0.0f); },
       [uniform](std::mt19937& r, int) { return uniform(r, 0.3f, 1.0f); }, 20},
      {"all on one spot", [](std::mt19937&) { return glm::vec3(2.0f, 0.5f, -3.0f); },
       [uniform](std::mt19937& r, int) { return uniform(r, 0.3f, 1.0f); }, 1000},
      {"two tight clusters far apart",
       [uniform](std::mt19937& r) {
         return glm::vec3(uniform(r, 0, 1) < 0.5f ? -5000.0f : 5000.0f, 0.0f, 0.0f) +
                glm::vec3(uniform(r, -3, 3), uniform(r, -3, 3), uniform(r, -3, 3));
       },
       [uniform](std::mt19937& r, int) { return uniform(r, 0.3f, 1.0f); }, 30},
      {"huge among tiny", [anywhere](std::mt19937& r) { return anywhere(r) * 20.0f; },
       [uniform](std::mt19937& r, int i) { return i % 10 == 0 ? uniform(r, 8.0f, 30.0f) : uniform(r, 0.05f, 0.3f); },
       80},
      {"tiny spread thin under huge", [anywhere](std::mt19937& r) { return anywhere(r) * 10000.0f; },
       [uniform](std::mt19937& r, int i) { return i % 3 == 0 ? 4000.0f : uniform(r, 0.01f, 0.05f); }, 40},
  };
  // One generator runs through all the cases, so adding, removing or reordering a case changes the
  // scenes of those after it, and with them the counts that fewestContacts is held against.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> pick(0, 3);
  const CollisionGroup groups[] = {SOLID, GHOST, WATER, FLOATER};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionSystem::GetInstance().ClearLists();
    AddSea();
    std::vector<GameObject*> objects;
    for (int i = 0; i < 90; ++i) {
      const glm::vec3 at = c.place(random);
      GameObject* object = i % 4 == 3 ? Static("s" + std::to_string(i), at) : Dynamic("d" + std::to_string(i), at);
      const float half = c.size(random, i);
      const CollisionGroup group = groups[pick(random)];
      switch (pick(random)) {
        case 0: AddSphere(object, half, group); break;
        case 1: AddBox(object, glm::vec3(half, 0.5f * half, half), group); break;
        case 2: AddOrientedBox(object, glm::vec3(half), glm::vec3(0.0f, 10.0f * half, 0.0f), group); break;
        default: AddCubePolygon(object, glm::vec3(half), group); break;
      }
      BodyOf(object).m_lastVelocity = anywhere(random);
      objects.push_back(object);
    }
    EXPECT_GE(ExpectPassEqualsEveryPair(objects), c.fewestContacts);
    for (GameObject* object : objects) object->Destroy();
    m_level->DestroyDeadObjects();
  }
}

TEST_F(CollisionSystemTest, BroadPhaseKeepsShapesThatOnlyTouch) {
  struct Case {
    const char* name;
    float apart;
    bool touching;
  };
  // Far from the origin, where rounding is coarsest; spheres whose centres are 2 radii apart touch.
  const Case cases[] = {{"just touching", 2.0f, true}, {"just apart", 2.01f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionSystem::GetInstance().ClearLists();
    // a ends at x = 1001 and in the first case b begins there, so their bounds share a single
    // value; a strict comparison or a bound rounded inward would lose the pair. Neighbouring
    // floats near 1000 are about 0.00006 apart, far less than the gap of 0.01 in the second case.
    GameObject* a = Dynamic("a", glm::vec3(1000.0f, 0.0f, 0.0f));
    GameObject* b = Dynamic("b", glm::vec3(1000.0f + c.apart, 0.0f, 0.0f));
    AddSphere(a, 1.0f, GHOST);
    AddSphere(b, 1.0f, GHOST);
    Pass();
    EXPECT_EQ(m_events.Take().size(), c.touching ? 2u : 0u);
  }
}
