#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "Physics/BoundingVolume.h"
#include "Physics/CollisionBroadphase.h"
#include "Physics/CollisionDispatch.h"

class GameObject;
class RigidBody;
class Shape;

// Two objects found touching by a collision pass, in the order the pass tested them.
struct ObjectContact {
  GameObject* a = nullptr;
  GameObject* b = nullptr;
};

// The two addresses of a contact, in order, to look it up by.
using CollisionContactKey = std::pair<const void*, const void*>;

// An object found touching a static shape.
struct ShapeContact {
  Shape* shape = nullptr;
  GameObject* object = nullptr;
};

// A shape that belongs to no object (the sea's water box) with the group its touches are answered by.
struct StaticShape {
  Shape* shape = nullptr;
  CollisionGroup group = SOLID;
};

// Where objects meet: once per frame it tests every dynamic object against the other dynamic objects, the
// static objects and the static shapes, answers each touch by the collision groups of the two volumes (SOLID
// push apart and bounce, FLOATER floats in WATER, the rest only report), and publishes the frame's collision
// events through the EventManager.
//
// The pass goes through a grid broad phase over the objects' world bounds, then tests and answers the surviving
// pairs in the order of the lists (dynamic pairs i < j, then dynamic against static, then the static
// shapes against the dynamic objects). Its contacts, answers and events are those of testing every pair
// wherever the two volumes' world bounds overlap; a pair whose bounds do not overlap is never tested, so the
// false hits the box tests can give without edge-against-edge axes are dropped for such pairs.
class CollisionSystem {
 public:
  // The single collision system, made on first use.
  static CollisionSystem& GetInstance();

  // The frame's collision pass, to run once per frame after PhysicsWorld::Step (never in the level editor):
  // the corrections, bounces and buoyant forces it writes act in the next frame's steps. Ends with
  // SendCollisionEvents.
  void Update();
  // Tests every volume of a against every volume of b (b static when bIsStatic) and answers each touch; records
  // at most one contact {a, b}. Answers that happen once per pass (bounce, buoyancy, recording) need
  // firstIteration.
  void CollideObjects(GameObject* a, GameObject* b, bool firstIteration, bool bIsStatic);
  // Tests a static shape against every volume of a dynamic object and answers each touch; every touching
  // volume that is not FLOATER records a contact.
  void CollideWithShape(Shape* shape, CollisionGroup group, GameObject* object, bool firstIteration);
  // Publishes, in order: Persisted or Ended for last frame's object pairs, Started for new ones (each pair as
  // (a, b), then (b, a)), then the same for the shape contacts, once each, as (object, null).
  void SendCollisionEvents();

  // Files an object that has just got its first volume, once: dynamic when its RigidBody is Dynamic (2),
  // static otherwise.
  void FileObject(GameObject* object);
  // Removes every occurrence of an object from the object lists and every contact naming it, so no event names
  // it and a new object at the same address starts with Started.
  void RemoveObject(const GameObject* object);
  // Appends a static shape (not owned) unless it is listed already; the sea registers its water box as WATER.
  void AddStaticShape(Shape* shape, CollisionGroup group);
  // Removes every entry of a static shape and every contact naming it (before the shape is freed).
  void RemoveStaticShape(const Shape* shape);
  // Empties all seven lists (done at each game-state change): the dropped contacts publish no Ended events.
  void ClearLists();

  std::vector<GameObject*> m_dynamicObjects;
  std::vector<GameObject*> m_staticObjects;
  std::vector<StaticShape> m_staticShapes;
  // How many times a pass tests the pairs; bounces, buoyancy and records happen in the first only.
  const uint32_t m_iterations = 1;
  std::vector<ObjectContact> m_previousContacts;
  std::vector<ObjectContact> m_currentContacts;
  std::vector<ShapeContact> m_previousShapeContacts;
  std::vector<ShapeContact> m_currentShapeContacts;

  // A contact's key and its place in its list.
  struct KeyAt {
    CollisionContactKey key;
    uint32_t index = 0;
  };

 private:
  // One volume of a filed object as this pass sees it.
  struct VolumeProxy {
    VolumeView view;
    CollisionGroup group = SOLID;
    WorldBounds bounds;
  };
  // One filed object as this pass sees it: its body and volumes looked up once.
  struct ObjectProxy {
    GameObject* object = nullptr;
    RigidBody* body = nullptr;
    WorldBounds bounds;
    uint32_t firstVolume = 0;
    uint32_t volumeCount = 0;
  };

  CollisionSystem() = default;

  // The proxy of an object, its volumes appended to volumes; pinPoses pins each volume's owner pose.
  ObjectProxy MakeProxy(GameObject* object, std::vector<VolumeProxy>& volumes, bool pinPoses) const;
  void CollideProxies(const ObjectProxy& a, const ObjectProxy& b, const std::vector<VolumeProxy>& volumes,
                      bool firstIteration, bool bIsStatic);
  void CollideShapeWithProxy(Shape* shape, CollisionGroup group, const WorldBounds& shapeBounds,
                             const ObjectProxy& object, const std::vector<VolumeProxy>& volumes, bool firstIteration);
  void FindCandidatePairs();
  void DropPurgedContacts();

  // Scratch of the pass, kept to reuse its memory.
  std::vector<VolumeProxy> m_volumes;
  std::vector<ObjectProxy> m_proxies;
  std::vector<BroadphaseItem> m_items;
  std::vector<std::pair<uint32_t, uint32_t>> m_pairs;
  std::vector<std::pair<uint32_t, uint32_t>> m_dynamicPairs;
  std::vector<std::pair<uint32_t, uint32_t>> m_staticPairs;
  std::vector<uint32_t> m_pairStarts;
  std::vector<WorldBounds> m_shapeBounds;
  GridBroadphase m_broadphase;
  // The keys of the four contact lists, sorted, and which of their contacts the other frame's list holds too.
  std::array<std::vector<KeyAt>, 4> m_keys;
  std::array<std::vector<uint8_t>, 4> m_shared;
  // While events are being published, removals blank contacts in place instead of erasing them.
  bool m_sending = false;
};
