#include "Core/Factory.h"

#include <gtest/gtest.h>

#include <set>

#include "support/LogCapture.h"
#include "support/ObjectModelFixture.h"

namespace {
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
struct Unregistered : IComp {
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}
};
// A member its constructor leaves alone.
struct WithRawMember : IComp {
  WithRawMember() {}
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}
  int raw;
};
}  // namespace

using FactoryTest = ObjectModelTest;

TEST_F(FactoryTest, CreatesByCleanNameWithDefaultsAndReusesTheLastFreedSlot) {
  auto* first = Make<DataComp>("DataComp");
  first->value = 42;
  first->enabled = false;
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
  ASSERT_EQ(second, first);
  EXPECT_EQ(second->raw, 0);
  Factory::GetInstance().Destroy(second);
}

TEST_F(FactoryTest, FiveObjectsOfOneTypeAreDistinctAcrossTwoPages) {
  std::set<DataComp*> made;
  for (int i = 0; i < 5; ++i) made.insert(Make<DataComp>("DataComp"));
  EXPECT_EQ(made.size(), 5u);
  for (DataComp* component : made) {
    EXPECT_EQ(component->value, 0);
    Factory::GetInstance().Destroy(component);
  }
}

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
    auto* whole = dynamic_cast<MultiBaseComp*>(base);
    ASSERT_NE(whole, nullptr);
    EXPECT_NE(static_cast<void*>(base), static_cast<void*>(whole)) << "the IBase view does not start the object";
    EXPECT_EQ(whole->tag, 7);
    if (round == 0) firstSlot = whole;
    EXPECT_EQ(static_cast<void*>(whole), firstSlot);
    IComp* component = whole;
    Factory::GetInstance().Destroy(component);
  }
}

TEST_F(FactoryTest, SlotsAreAlignedForTheHeldType) {
  std::vector<OverAlignedComp*> made;
  for (int i = 0; i < 9; ++i) {
    made.push_back(Make<OverAlignedComp>("OverAlignedComp"));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(made.back()) % alignof(OverAlignedComp), 0u);
  }
  for (OverAlignedComp* component : made) Factory::GetInstance().Destroy(component);
}

TEST_F(FactoryTest, EngineTypesAreRegisteredUnderTheirNames) {
  Factory& factory = Factory::GetInstance();
  for (const char* typeName : {"Space", "GameObject", "RigidBody", "Model", "Transform", "SoundEmitter",
                               "Reverberator", "CollisionListener", "BezierCurveComp", "RenderPlane",
                               "ParticleSystem", "FogSystem", "MenuEffect", "MainMenu", "ConfirmationMenu",
                               "ClientMenu", "PlayersTypeMenu", "NumPlayersMenu", "NetworkMenu", "Controls",
                               "CreditsMenu", "LevelSelection", "Billboard"}) {
    SCOPED_TRACE(typeName);
    IBase* made = factory.Create(typeName);
    EXPECT_EQ(GetCleanTypeName(typeid(*made)), typeName);
    factory.Destroy(made);
  }
  const auto& names = factory.GetComponentNames();
  // The editor offers the components in registration order, the order of the type table; the types of the
  // gameplay between them are left out of this list.
  const std::vector<std::string> tableOrder = {
      "RigidBody", "Model", "Transform", "SoundEmitter", "Reverberator", "CollisionListener", "BezierCurveComp",
      "RenderPlane", "ParticleSystem", "FogSystem", "MenuEffect", "MainMenu", "ConfirmationMenu", "ClientMenu",
      "PlayersTypeMenu", "NumPlayersMenu", "NetworkMenu", "Controls", "CreditsMenu", "LevelSelection", "Billboard"};
  std::vector<std::string> listed;
  for (const std::string& name : names)
    if (std::find(tableOrder.begin(), tableOrder.end(), name) != tableOrder.end()) listed.push_back(name);
  EXPECT_EQ(listed, tableOrder);
  EXPECT_EQ(names.front(), "RigidBody");
  EXPECT_EQ(std::find(names.begin(), names.end(), "Space"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "GameObject"), names.end());
}

TEST_F(FactoryTest, TypeRegisteredTwiceIsWarnedAndReplaced) {
  Factory& factory = Factory::GetInstance();
  factory.Register<Registered>("TwiceRegistered");
  LogCapture log;
  factory.Register<Replacement>("TwiceRegistered");
  EXPECT_TRUE(log.Contains("\"TwiceRegistered\" registered twice", LogLevel::Warn));
  IBase* made = factory.Create("TwiceRegistered");
  auto* replacement = dynamic_cast<Replacement*>(made);
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(replacement->marker, 2);
  factory.Destroy(made);
}

TEST_F(FactoryTest, UnknownNameStopsTheProgram) {
  EXPECT_DEATH(Factory::GetInstance().Create("NoSuchType"), "no creator registered for type \"NoSuchType\"");
}

TEST_F(FactoryTest, DestroyOfAnUnregisteredTypeStopsTheProgram) {
  Unregistered stranger;
  EXPECT_DEATH(Factory::GetInstance().Destroy(&stranger), "Factory::Destroy: no creator registered");
}
