#pragma once

#include <GLFW/glfw3.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/Events/EventManager.h"
#include "Composition/Transform.h"
#include "Core/IGamepadSource.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/GameManager.h"
#include "Graphics/DebugDraw.h"
#include "Graphics/SphericalCamera.h"
#include "Graphics/Window.h"
#include "Network/NetworkManager.h"
#include "Physics/RigidBody/RigidBody.h"
#include "Resources/ResourceMgr.h"
#include "ShippedImporters.h"
#include "support/GlContext.h"
#include "support/ObjectModelFixture.h"
#include "support/ShipSteeringFixture.h"
#include "support/SteppedFrames.h"

// Components under type names the game gives to later parts (hazards, turrets, flames): a stand-in of a name is
// registered only while the game has none, so the real one is used once it exists. One type per name.
template <int Slot>
struct NamedStandIn : DataComp {};

inline void RegisterStandIn(const std::string& typeName) {
  using Registrar = void (*)(const std::string&);
  static const Registrar kSlots[] = {
      [](const std::string& n) { Factory::GetInstance().Register<NamedStandIn<0>>(n); },
      [](const std::string& n) { Factory::GetInstance().Register<NamedStandIn<1>>(n); },
      [](const std::string& n) { Factory::GetInstance().Register<NamedStandIn<2>>(n); },
      [](const std::string& n) { Factory::GetInstance().Register<NamedStandIn<3>>(n); },
      [](const std::string& n) { Factory::GetInstance().Register<NamedStandIn<4>>(n); },
      [](const std::string& n) { Factory::GetInstance().Register<NamedStandIn<5>>(n); },
      [](const std::string& n) { Factory::GetInstance().Register<NamedStandIn<6>>(n); },
      [](const std::string& n) { Factory::GetInstance().Register<NamedStandIn<7>>(n); },
  };
  static size_t next = 0;
  if (Factory::GetInstance().FindCreator(typeName)) return;
  ASSERT_LT(next, std::size(kSlots)) << "more stand-in types than slots";
  kSlots[next++](typeName);
}

// Ships, projectiles and blasts in one Space "level" of the scene, with the shipped archetypes and meshes (models
// need a GL context), scripted keys and pads, and a frame time of 1/64 s. Leaves the match record, the input, the
// frame time, the debug-draw queue and the network (no peer) as it found them.
class WeaponTest : public ObjectModelTest {
 public:
  static void SetUpTestSuite() {
    ObjectModelTest::SetUpTestSuite();
    RegisterShippedImporters();
  }

 protected:
  static constexpr float kFrame = 1.0f / 64.0f;

  void SetUp() override {
    if (!GlContext::Acquire()) GTEST_SKIP() << "no display with an OpenGL 4.4 core context";
    Level::UseInput(&m_input);
    Camera::UseInput(&m_input);
    m_space = MakeSpace("level");
    Window::GetInstance().SetupViewports(2);
  }
  void TearDown() override {
    Level::UseInput(nullptr);
    Camera::UseInput(nullptr);
    GameManager& match = GameManager::GetInstance();
    match.ClearPlayers();
    match.m_cinematic = match.m_matchOver = false;
    match.m_localGame = true;
    if (NetworkManager::Exists()) NetworkManager::GetInstance().Shutdown();
    DebugDraw::GetInstance().Clear();
    Window::GetInstance().SetupViewports(1);
    ObjectModelTest::TearDown();
  }

  // A ship with its listener, the steering and the ship state (and the ship type, when given) under shipName at position,
  // heading +x, with its player record on pad and a follow camera; initialised.
  GameObject* MakeShip(const std::string& shipName, const std::string& shipType = "", int pad = 0,
                       const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject* ship = MakeObject(shipName, m_space);
    Attach<Transform>(ship, "Transform")->position = position;
    auto* body = Attach<RigidBody>(ship, "RigidBody");
    body->m_state = RigidBodyState::Dynamic;
    body->m_invMass = 0.001f;
    Attach<CollisionListener>(ship, "CollisionListener");
    Attach<BoatMovement>(ship, "BoatMovement");
    Attach<BoatStats>(ship, "BoatStats");
    if (!shipType.empty()) ship->AddComponent(dynamic_cast<IComp*>(Factory::GetInstance().Create(shipType)));
    auto camera = std::make_shared<SphericalCamera>();
    camera->distance = 60.0f;
    camera->pitch = 20.0f;
    camera->target = ship;
    PlayerInfo record;
    record.m_index = pad;
    record.m_boat = ship;
    record.m_followCamera = camera;
    GameManager::GetInstance().SetPlayer(shipName, record);
    ship->InitializeAll();
    return ship;
  }

  // An object of the given name with a Transform at position and, for each type name, a component of it.
  GameObject* MakeThing(const std::string& objectName, const std::vector<std::string>& typeNames = {},
                        const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject* thing = MakeObject(objectName, m_space);
    Attach<Transform>(thing, "Transform")->position = position;
    for (const std::string& typeName : typeNames) {
      RegisterStandIn(typeName);
      thing->AddComponent(dynamic_cast<IComp*>(Factory::GetInstance().Create(typeName)));
    }
    return thing;
  }

  // One game frame: the input step, every logic component, then the removal of dead objects.
  void Frame() {
    m_input.Update();
    LogicComp::UpdateAll();
    for (Space* space : Scene::GetInstance().spaces) space->DestroyDeadObjects();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  void Hold(int glfwKey) { m_input.OnKey(nullptr, glfwKey, 0, GLFW_PRESS, 0); }
  void Release(int glfwKey) { m_input.OnKey(nullptr, glfwKey, 0, GLFW_RELEASE, 0); }
  // Presses key for one frame, then lets it go in the next.
  void Tap(int glfwKey) {
    Hold(glfwKey);
    Frame();
    Release(glfwKey);
    Frame();
  }

  // A contact starting between a and b (null: the sea), published as the collision pass does.
  static void Touch(GameObject* a, GameObject* b) {
    EventManager::GetInstance().Publish(CollisionStartedEvent(a, b));
    if (b) EventManager::GetInstance().Publish(CollisionStartedEvent(b, a));
  }

  // The objects of the level whose names start with prefix, alive, in list order.
  std::vector<GameObject*> Named(const std::string& prefix) const {
    std::vector<GameObject*> found;
    for (GameObject* object : m_space->objects)
      if (object->alive && object->name.rfind(prefix, 0) == 0) found.push_back(object);
    return found;
  }

  static glm::vec3 PositionOf(const GameObject* object) { return object->GetComponent<Transform>()->position; }

  ScriptedPads::Pad m_pads[kPadCount];
  InputManager m_input{std::make_unique<ScriptedPads>(m_pads)};
  SteppedFrames m_frames{kFrame};
  Space* m_space = nullptr;
};
