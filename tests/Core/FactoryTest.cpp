/*
 * Checks that the factory makes objects from registered names, hands back pool slots in a usable
 * state and stops the program on names or types it does not know. The tests go through the one
 * Factory instance: a name passed to Create or Make picks the creator, and Destroy finds the way
 * back from the object itself. Slot addresses are compared across a Destroy and the next creation,
 * so nothing else of that type may be made in between. The local component types exist to be
 * registered, replaced or deliberately left out.
 */
#include "Core/Factory.h"

#include <gtest/gtest.h>

#include <set>

#include "support/LogCapture.h"
#include "support/ObjectModelFixture.h"

namespace {
// Shares its shape with Replacement; marker 1 against 2 tells which of the two creators ran.
struct Registered : IComp {
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}
  int marker = 1;
};
struct Replacement : IComp {
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}
  int marker = 2;
};
// Must not be passed to Register in any test, because the death test on Destroy needs a type
// without a creator.
struct Unregistered : IComp {
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}
};
// A member its constructor leaves alone.
struct WithRawMember : IComp {
  // The empty body matters: with a user-written constructor, value-initialization does not zero
  // raw, so a zero seen later has to come from the memory the factory supplied.
  WithRawMember() {}
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}
  int raw;
};
}  // namespace

using FactoryTest = ObjectModelTest;

// Writes values that differ from the defaults, frees the object, and expects the next one to sit
// at the same address with fresh defaults, so leftover 42 or false would show.
TEST_F(FactoryTest, CreatesByCleanNameWithDefaultsAndReusesTheLastFreedSlot) {
  auto* first = Make<DataComp>("DataComp");
  first->value = 42;
  first->enabled = false;
  // Kept as a plain address, since the object behind it is gone by the time of the comparison.
  void* slot = first;
  Factory::GetInstance().Destroy(first);

  auto* second = Make<DataComp>("DataComp");
  EXPECT_EQ(static_cast<void*>(second), slot);
  EXPECT_EQ(second->value, 0);
  EXPECT_TRUE(second->enabled);
  EXPECT_EQ(second->owner, nullptr);
  EXPECT_EQ(GetCleanTypeName(typeid(*second)), "DataComp");
  Factory::GetInstance().Destroy(second);
}

TEST_F(FactoryTest, MembersAConstructorLeavesAloneStartAtZeroInAReusedSlot) {
  Factory::GetInstance().Register<WithRawMember>("WithRawMember");
  auto* first = Make<WithRawMember>("WithRawMember");
  first->raw = 1234;
  Factory::GetInstance().Destroy(first);
  auto* second = Make<WithRawMember>("WithRawMember");
  // Without the same slot the zero check below would prove nothing, because a never-used slot may
  // hold zero anyway.
  ASSERT_EQ(second, first);
  EXPECT_EQ(second->raw, 0);
  Factory::GetInstance().Destroy(second);
}

TEST_F(FactoryTest, FiveObjectsOfOneTypeAreDistinctAcrossTwoPages) {
  // A set drops duplicate addresses, so a size of 5 means that no slot was handed out twice while
  // still in use.
  std::set<DataComp*> made;
  for (int i = 0; i < 5; ++i) made.insert(Make<DataComp>("DataComp"));
  EXPECT_EQ(made.size(), 5u);
  for (DataComp* component : made) {
    EXPECT_EQ(component->value, 0);
    Factory::GetInstance().Destroy(component);
  }
}

// Passes if the call returns. The null test has to come before any look at the dynamic type, since
// typeid on a dereferenced null pointer throws std::bad_typeid.
TEST_F(FactoryTest, DestroyOfNullDoesNothing) {
  DataComp* none = nullptr;
  Factory::GetInstance().Destroy(none);
}

TEST_F(FactoryTest, MultiBaseComponentIsFreedThroughItsCompleteObject) {
  // Destroyed through its IComp view again and again: a wrong slot address would corrupt the pool.
  void* firstSlot = nullptr;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    IBase* base = Factory::GetInstance().Create("MultiBaseComp");
    // The cast recovers the address of the complete object, which is the one the pool handed out.
    auto* whole = dynamic_cast<MultiBaseComp*>(base);
    ASSERT_NE(whole, nullptr);
    // Guards the test itself: if both views had the same address, freeing through a base would
    // work even without adjusting the pointer.
    EXPECT_NE(static_cast<void*>(base), static_cast<void*>(whole)) << "the IBase view does not start the object";
    EXPECT_EQ(whole->tag, 7);
    if (round == 0) firstSlot = whole;
    // Each round frees its object before the next creation, so all six rounds must land in the
    // slot of round 0.
    EXPECT_EQ(static_cast<void*>(whole), firstSlot);
    IComp* component = whole;
    Factory::GetInstance().Destroy(component);
  }
}

TEST_F(FactoryTest, SlotsAreAlignedForTheHeldType) {
  // The objects stay alive until all nine are made, so nine different slots are checked rather
  // than one reused slot.
  std::vector<OverAlignedComp*> made;
  for (int i = 0; i < 9; ++i) {
    made.push_back(Make<OverAlignedComp>("OverAlignedComp"));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(made.back()) % alignof(OverAlignedComp), 0u);
  }
  for (OverAlignedComp* component : made) Factory::GetInstance().Destroy(component);
}

TEST_F(FactoryTest, EngineTypesAreRegisteredUnderTheirNamesInTableOrder) {
  // The game's whole type table in registration order; the types built so far must appear in this order,
  // and the editor's list holds them all but Space, GameObject and Bullet.
  const std::vector<std::string> table = {
      "Space", "GameObject", "RigidBody", "Model", "Transform", "SoundEmitter", "Reverberator",
      "CollisionListener", "Galleon", "FastShip", "Frigate", "PhantomGalleon", "Junk", "BezierCurveComp",
      "RenderPlane", "BoatMovementNetworking", "BoatMovement", "TorpedoMovement", "Sinkable", "Chalice",
      "LevelLimits", "ParticleSystem", "FogSystem", "CoralReef", "Crushable", "Pusher", "MenuEffect", "Bullet",
      "HUDOwner", "MatchIntro", "MatchOutro", "Guardian", "MainMenu", "ConfirmationMenu", "ClientMenu",
      "PlayersTypeMenu", "NumPlayersMenu", "NetworkMenu", "Options", "Controls", "CreditsMenu", "Resolution",
      "LevelSelection", "AudioOptions", "PauseMenu", "BarrelShooting", "ExplodingBarrel", "FollowAnObject",
      "ArrowInterpolator", "BoatParticles", "BoatStats", "Flamethrower", "Firework", "FireworkExplosion",
      "Explotion", "IAmOkayWithParenting", "MortarShot", "Deathable", "Flock", "ParticleDisabler", "Billboard",
      "BoatLifebar", "ChalliceBillboard"};
  // A name listed here must also stand in the table above, in the same relative order. Each one is
  // created below, so a name without a creator ends the program instead of failing one check.
  const std::vector<std::string> built = {
      "Space", "GameObject", "RigidBody", "Model", "Transform", "SoundEmitter", "Reverberator", "CollisionListener",
      "Galleon", "FastShip", "Frigate", "PhantomGalleon", "Junk", "BezierCurveComp", "RenderPlane",
      "BoatMovementNetworking", "BoatMovement", "TorpedoMovement", "Sinkable", "Chalice", "LevelLimits",
      "ParticleSystem", "FogSystem", "CoralReef", "Crushable", "Pusher", "MenuEffect", "Bullet", "HUDOwner",
      "MatchIntro", "MatchOutro", "Guardian", "MainMenu", "ConfirmationMenu", "ClientMenu", "PlayersTypeMenu",
      "NumPlayersMenu", "NetworkMenu", "Options", "Controls", "CreditsMenu", "Resolution", "LevelSelection",
      "AudioOptions", "PauseMenu", "BarrelShooting", "ExplodingBarrel", "FollowAnObject", "ArrowInterpolator",
      "BoatParticles", "BoatStats", "Flamethrower", "Firework", "FireworkExplosion", "Explotion",
      "IAmOkayWithParenting", "MortarShot", "Deathable", "Flock", "ParticleDisabler", "Billboard", "BoatLifebar",
      "ChalliceBillboard"};
  Factory& factory = Factory::GetInstance();
  for (const std::string& typeName : built) {
    SCOPED_TRACE(typeName);
    IBase* made = factory.Create(typeName);
    EXPECT_EQ(GetCleanTypeName(typeid(*made)), typeName);
    factory.Destroy(made);
  }
  // The editor offers the components in registration order: the names of the first registration follow the
  // table (a suite run in one process may register the engine's types again after it).
  std::vector<std::string> offered;
  size_t tablePosition = 0;
  for (const std::string& typeName : factory.GetComponentNames()) {
    // The search resumes behind the last match, which enforces the order. RigidBody is found at
    // index 2, so the search for the next name starts at index 3; a name that lies further back is
    // not found and ends the loop.
    const auto found = std::find(table.begin() + static_cast<std::ptrdiff_t>(tablePosition), table.end(), typeName);
    if (found == table.end()) break;
    tablePosition = static_cast<size_t>(found - table.begin()) + 1;
    offered.push_back(typeName);
  }
  std::vector<std::string> expected;
  for (const std::string& typeName : built)
    if (typeName != "Space" && typeName != "GameObject" && typeName != "Bullet") expected.push_back(typeName);
  EXPECT_EQ(offered, expected);
  const auto& names = factory.GetComponentNames();
  // Searches the complete list, including names behind the point where the loop above stopped.
  for (const char* hidden : {"Space", "GameObject", "Bullet"})
    EXPECT_EQ(std::find(names.begin(), names.end(), hidden), names.end()) << hidden;
}

TEST_F(FactoryTest, TypeRegisteredTwiceIsWarnedAndReplaced) {
  Factory& factory = Factory::GetInstance();
  factory.Register<Registered>("TwiceRegistered");
  // Starts after the first registration, so the warning found can only come from the second.
  LogCapture log;
  factory.Register<Replacement>("TwiceRegistered");
  EXPECT_TRUE(log.Contains("\"TwiceRegistered\" registered twice", LogLevel::Warn));
  IBase* made = factory.Create("TwiceRegistered");
  auto* replacement = dynamic_cast<Replacement*>(made);
  // Both types have a marker, so the type is settled before the value is read.
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(replacement->marker, 2);
  factory.Destroy(made);
}

TEST_F(FactoryTest, UnknownNameStopsTheProgram) {
  // The statement runs in a child process, so the factory of this process carries on for later
  // tests; the second argument is matched against the child's error output.
  EXPECT_DEATH(Factory::GetInstance().Create("NoSuchType"), "no creator registered for type \"NoSuchType\"");
}

TEST_F(FactoryTest, DestroyOfAnUnregisteredTypeStopsTheProgram) {
  // Lives on the stack, so Destroy has to stop at the missing creator before it releases any
  // memory.
  Unregistered stranger;
  EXPECT_DEATH(Factory::GetInstance().Destroy(&stranger), "Factory::Destroy: no creator registered");
}
