#include "Physics/CollisionSystem.h"

#include <algorithm>

#include "Composition/GameObject.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
void EraseObject(std::vector<GameObject*>& list, const GameObject* object) {
  list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

void EraseContacts(std::vector<ObjectContact>& list, const GameObject* object) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [object](const ObjectContact& contact) { return contact.A == object || contact.B == object; }),
             list.end());
}
}  // namespace

CollisionSystem& CollisionSystem::GetInstance() {
  static CollisionSystem* instance = new CollisionSystem();
  return *instance;
}

void CollisionSystem::FileObject(GameObject* object) {
  const RigidBody* body = object->GetComponent<RigidBody>();
  if (body && body->m_state == RigidBodyState::Dynamic)
    m_dynamicObjects.push_back(object);
  else
    m_staticObjects.push_back(object);
}

void CollisionSystem::RemoveObject(const GameObject* object) {
  EraseObject(m_dynamicObjects, object);
  EraseObject(m_staticObjects, object);
  // A new object at the reused address must start fresh, not inherit this one's contacts.
  EraseContacts(m_previousContacts, object);
  EraseContacts(m_currentContacts, object);
}

bool CollisionSystem::AddStaticShape(Shape* shape, CollisionGroup group) {
  const bool listed = std::any_of(m_staticShapes.begin(), m_staticShapes.end(),
                                  [shape](const StaticShape& entry) { return entry.shape == shape; });
  if (listed || !shape) return false;
  m_staticShapes.push_back({shape, group});
  return true;
}

void CollisionSystem::ClearLists() {
  m_staticShapes.clear();
  m_dynamicObjects.clear();
  m_staticObjects.clear();
  m_previousContacts.clear();
  m_currentContacts.clear();
}
