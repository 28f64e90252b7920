#pragma once

#include <vector>

class GameObject;

// A contact between two objects recorded by a collision pass (B null for a static shape).
struct ObjectContact {
  GameObject* A = nullptr;
  GameObject* B = nullptr;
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
  // Empties every list (done at each game-state change).
  void ClearLists();

  std::vector<GameObject*> m_dynamicObjects;
  std::vector<GameObject*> m_staticObjects;
  std::vector<ObjectContact> m_previousContacts;
  std::vector<ObjectContact> m_currentContacts;

 private:
  CollisionSystem() = default;
};
