#pragma once

#include <vector>

#include "Physics/BoundingVolume.h"

class GameObject;
class Shape;

// A contact between two objects recorded by a collision pass (B null for a static shape).
struct ObjectContact {
  GameObject* A = nullptr;
  GameObject* B = nullptr;
};

// A shape that belongs to no object (the sea's water box), tested against every dynamic object.
struct StaticShape {
  Shape* shape = nullptr;  // not owned
  CollisionGroup group = SOLID;
};

// The collision lists the object model keeps in step with the objects' lives.
class CollisionSystem {
 public:
  // The single collision system, made on first use.
  static CollisionSystem& GetInstance();

  // Files an object that has just got its first volume, once: dynamic when its RigidBody is Dynamic (2),
  // static otherwise.
  void FileObject(GameObject* object);
  // Removes every occurrence of an object from the object lists and every contact naming it.
  void RemoveObject(const GameObject* object);
  // Adds a static shape in the given group unless the list already holds that shape; true when added.
  bool AddStaticShape(Shape* shape, CollisionGroup group);
  // Empties every list (done at each game-state change).
  void ClearLists();

  std::vector<GameObject*> m_dynamicObjects;
  std::vector<GameObject*> m_staticObjects;
  std::vector<ObjectContact> m_previousContacts;
  std::vector<ObjectContact> m_currentContacts;
  std::vector<StaticShape> m_staticShapes;

 private:
  CollisionSystem() = default;
};
