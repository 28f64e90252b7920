#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Composition/CollisionListener.h"
#include "Composition/GameObject.h"
#include "Composition/LogicComp.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Core/Factory.h"
#include "Physics/CollisionSystem.h"

// A logic component whose Update and collision reactions run whatever a test gives it.
struct ScriptedLogic : LogicComp {
  void Initialize() override {
    if (onInitialize) onInitialize(*this);
  }
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
  void OnCollisionStarted(const CollisionStartedEvent& event) override {
    if (onStarted) onStarted(*this, event);
  }
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  std::function<void(ScriptedLogic&)> onInitialize;
  std::function<void(ScriptedLogic&)> onUpdate;
  std::function<void(ScriptedLogic&, const CollisionStartedEvent&)> onStarted;
};

// A second logic type, so one object can hold two scripted components.
struct OtherScriptedLogic : ScriptedLogic {};

// A plain data component.
struct DataComp : IComp {
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}
  int value = 0;
};

// A component whose component part does not start the object.
struct Tagged {
  virtual ~Tagged() = default;
  long tag = 7;
};
struct MultiBaseComp : Tagged, ScriptedLogic {};

// A component that needs more than the usual alignment.
struct alignas(32) OverAlignedComp : IComp {
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}
  float lanes[8] = {};
};

// Registers the engine's and the tests' types once, and leaves no scene or collision state behind.
class ObjectModelTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Factory& factory = Factory::GetInstance();
    factory.RegisterTypes();
    factory.Register<ScriptedLogic>("ScriptedLogic");
    factory.Register<OtherScriptedLogic>("OtherScriptedLogic");
    factory.Register<DataComp>("DataComp");
    factory.Register<MultiBaseComp>("MultiBaseComp");
    factory.Register<OverAlignedComp>("OverAlignedComp");
  }

  void TearDown() override {
    Scene::GetInstance().DestroySpaces();
    Scene::GetInstance().name = "Unnamed";
    for (GameObject* loose : m_looseObjects) Factory::GetInstance().Destroy(loose);
    CollisionSystem::GetInstance().ClearLists();
  }

  template <typename T>
  static T* Make(const std::string& typeName) {
    T* made = dynamic_cast<T*>(Factory::GetInstance().Create(typeName));
    EXPECT_NE(made, nullptr) << typeName;
    return made;
  }

  // A Space owned by the scene, so TearDown frees it.
  Space* MakeSpace(const std::string& spaceName = "level") {
    auto* space = Make<Space>("Space");
    space->name = spaceName;
    Scene::GetInstance().spaces.push_back(space);
    return space;
  }

  // An object in space; without one it must stay a root outside every Space, and TearDown frees it.
  GameObject* MakeObject(const std::string& objectName, Space* space = nullptr) {
    auto* object = Make<GameObject>("GameObject");
    object->name = objectName;
    if (space)
      space->AddObject(object);
    else
      m_looseObjects.push_back(object);
    return object;
  }

  template <typename T>
  T* Attach(GameObject* object, const std::string& typeName) {
    T* component = Make<T>(typeName);
    EXPECT_TRUE(object->AddComponent(component));
    return component;
  }

  static std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (const GameObject* object : objects) names.push_back(object->name);
    return names;
  }

  std::vector<GameObject*> m_looseObjects;
};
