/*
 * Gives collision tests a scene to build and a record of what the collision system publishes. A
 * test makes objects through Body and its shorthands, adds volumes to them, runs a Pass and
 * compares the strings from Take with the events it expects. The collision system and the event
 * bus are singletons that outlive a test, so SetUp clears the system's lists and the recorder
 * unsubscribes when it is destroyed.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/Events/EventManager.h"
#include "Composition/Events/Listener.h"
#include "Composition/Transform.h"
#include "Physics/AABBVolume.h"
#include "Physics/CollisionSystem.h"
#include "Physics/ConvexPolygonVolume.h"
#include "Physics/OBBVolume.h"
#include "Physics/Plane.h"
#include "Physics/RigidBody/PhysicsWorld.h"
#include "Physics/RigidBody/RigidBody.h"
#include "Physics/SphereVolume.h"
#include "PhysicsTestSupport.h"
#include "support/ObjectModelFixture.h"

// Writes every collision event as "Started ball ship" (B "-" for a static shape) and may react to each.
struct EventRecorder : Listener {
  EventRecorder() {
    EventManager& bus = EventManager::GetInstance();
    bus.Subscribe(this, typeid(CollisionStartedEvent));
    bus.Subscribe(this, typeid(CollisionPersistedEvent));
    bus.Subscribe(this, typeid(CollisionEndedEvent));
  }
  ~EventRecorder() override {
    EventManager& bus = EventManager::GetInstance();
    bus.Unsubscribe(this, typeid(CollisionStartedEvent));
    bus.Unsubscribe(this, typeid(CollisionPersistedEvent));
    bus.Unsubscribe(this, typeid(CollisionEndedEvent));
  }
  // The bus knows the recorder by its address, so a copy would not be subscribed, yet its
  // destructor would unsubscribe.
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  void OnEvent(const Event& event) override {
    if (const auto* started = dynamic_cast<const CollisionStartedEvent*>(&event))
      Record("Started", started->A, started->B);
    else if (const auto* persisted = dynamic_cast<const CollisionPersistedEvent*>(&event))
      Record("Persisted", persisted->A, persisted->B);
    else if (const auto* ended = dynamic_cast<const CollisionEndedEvent*>(&event))
      Record("Ended", ended->A, ended->B);
  }

  // The events recorded since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(events);
    return taken;
  }

  std::vector<std::string> events;
  // Runs after each event is recorded, with its kind and objects.
  std::function<void(const std::string&, GameObject*, GameObject*)> onEvent;

 private:
  void Record(const std::string& kind, GameObject* a, GameObject* b) {
    // The text is built before the callback runs, since the callback may free a or b. a must not
    // be null; a null b is written as "-".
    events.push_back(kind + " " + a->name + " " + (b ? b->name : "-"));
    if (onEvent) onEvent(kind, a, b);
  }
};

// Objects with a Transform, a RigidBody and volumes, in one Space, plus the sea's kind of water box.
class CollisionSceneTest : public ObjectModelTest {
 protected:
  void SetUp() override {
    m_level = MakeSpace();
    // Drops the objects, shapes and contacts left by an earlier test, including the pointer to
    // that fixture's m_water.
    CollisionSystem::GetInstance().ClearLists();
  }

  // An object at position whose body has the given state and inverse mass; its target starts at position.
  GameObject* Body(const std::string& objectName, RigidBodyState state, const glm::vec3& position,
                   float invMass = 1.0f) {
    GameObject* object = MakeObject(objectName, m_level);
    Attach<Transform>(object, "Transform")->position = position;
    auto* body = Attach<RigidBody>(object, "RigidBody");
    body->m_state = state;
    body->m_invMass = invMass;
    // Solid contacts are answered in m_targetPosition and not in the Transform, so starting both
    // at the same point lets a test read the push as their difference.
    body->m_targetPosition = position;
    return object;
  }
  GameObject* Dynamic(const std::string& objectName, const glm::vec3& position, float invMass = 1.0f) {
    return Body(objectName, RigidBodyState::Dynamic, position, invMass);
  }
  GameObject* Static(const std::string& objectName, const glm::vec3& position) {
    return Body(objectName, RigidBodyState::Static, position);
  }

  static void AddSphere(GameObject* object, float radius, CollisionGroup group = SOLID,
                        const glm::vec3& centre = glm::vec3(0.0f)) {
    // The centre is an offset from the owner's position, so the default keeps the sphere centred
    // on its object.
    object->AddBoundingVolume(std::make_shared<SphereVolume>(centre, radius), group, false);
  }
  static void AddBox(GameObject* object, const glm::vec3& half, CollisionGroup group = SOLID,
                     const glm::vec3& centre = glm::vec3(0.0f)) {
    object->AddBoundingVolume(std::make_shared<AABBVolume>(centre - half, centre + half), group, false);
  }
  static void AddOrientedBox(GameObject* object, const glm::vec3& half, const glm::vec3& degrees,
                             CollisionGroup group = SOLID) {
    object->AddBoundingVolume(std::make_shared<OBBVolume>(AABB(-half, half), degrees), group, false);
  }
  static void AddCubePolygon(GameObject* object, const glm::vec3& half, CollisionGroup group = SOLID) {
    auto polygon = std::make_shared<ConvexPolygonVolume>();
    polygon->SetMeshVertices(CubeVertices());
    // The half extents size the mesh, so one set of cube vertices serves boxes of different
    // proportions.
    polygon->SetHalfExtents(half);
    object->AddBoundingVolume(polygon, group, false);
  }

  static RigidBody& BodyOf(GameObject* object) { return *object->GetComponent<RigidBody>(); }

  // The sea: a water box whose top is at y = 0, registered as the sea does.
  void AddSea(CollisionGroup group = WATER) {
    // The system is handed a pointer, so m_water must stay alive and in place while it is
    // registered. Its address is also the key for removing it.
    CollisionSystem::GetInstance().AddStaticShape(&m_water, group);
  }

  static void Pass() { CollisionSystem::GetInstance().Update(); }

  Space* m_level = nullptr;
  // With the surface at y = 0, a volume's depth in the water is simply how far its lowest point
  // lies below zero, up to its own height. Scenes that need the sea must stay within 100 units of
  // the origin on x and z.
  AABB m_water{glm::vec3(-100.0f, -50.0f, -100.0f), glm::vec3(100.0f, 0.0f, 100.0f)};
  EventRecorder m_events;
};
