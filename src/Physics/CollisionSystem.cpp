#include "Physics/CollisionSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/Events/EventManager.h"
#include "Composition/GameObject.h"
#include "Physics/CollisionResponse.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
bool HasNaN(const glm::vec3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }
bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void EraseObject(std::vector<GameObject*>& list, const GameObject* object) {
  list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

using Key = CollisionContactKey;
Key KeyOf(const ObjectContact& contact) { return {contact.a, contact.b}; }
Key KeyOf(const ShapeContact& contact) { return {contact.shape, contact.object}; }
// A contact blanked by a removal while events were being published.
bool IsBlank(const ObjectContact& contact) { return contact.a == nullptr && contact.b == nullptr; }
bool IsBlank(const ShapeContact& contact) { return contact.shape == nullptr && contact.object == nullptr; }

using KeyAt = CollisionSystem::KeyAt;

// The keys of the contacts with their places, sorted by key; keys keeps its memory from frame to frame.
template <class Contact>
void SortedKeysOf(const std::vector<Contact>& contacts, std::vector<KeyAt>& keys) {
  keys.clear();
  for (uint32_t i = 0; i < contacts.size(); ++i) keys.push_back({KeyOf(contacts[i]), i});
  std::sort(keys.begin(), keys.end(), [](const KeyAt& l, const KeyAt& r) { return l.key < r.key; });
}

// Marks, by place, the contacts of each of two lists whose key the other list holds too: one walk along both
// lists of sorted keys.
void MarkShared(const std::vector<KeyAt>& a, const std::vector<KeyAt>& b, std::vector<uint8_t>& aShared,
                std::vector<uint8_t>& bShared) {
  aShared.assign(a.size(), 0);
  bShared.assign(b.size(), 0);
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].key < b[j].key) {
      ++i;
    } else if (b[j].key < a[i].key) {
      ++j;
    } else {
      const Key key = a[i].key;
      for (; i < a.size() && a[i].key == key; ++i) aShared[a[i].index] = 1;
      for (; j < b.size() && b[j].key == key; ++j) bShared[b[j].index] = 1;
    }
  }
}

// Whether the contact at index was marked; a list that grew meanwhile has unmarked contacts at its end.
bool Marked(const std::vector<uint8_t>& shared, size_t index) { return index < shared.size() && shared[index]; }

template <class Contact, class Names>
void Purge(std::vector<Contact>& contacts, bool blankOnly, Names names) {
  if (blankOnly) {
    for (Contact& contact : contacts)
      if (names(contact)) contact = Contact{};
    return;
  }
  contacts.erase(std::remove_if(contacts.begin(), contacts.end(), names), contacts.end());
}

template <class Contact>
void EraseBlanks(std::vector<Contact>& contacts) {
  contacts.erase(std::remove_if(contacts.begin(), contacts.end(), [](const Contact& c) { return IsBlank(c); }),
                 contacts.end());
}

// The contact at index, unless the lists were emptied or it was blanked meanwhile.
template <class Contact>
bool StillThere(const std::vector<Contact>& contacts, size_t index) {
  return index < contacts.size() && !IsBlank(contacts[index]);
}

using Pair = std::pair<uint32_t, uint32_t>;

// Sorts pairs whose first index is below count: counted into groups by the first index (keeping memory in starts
// and scratch from call to call), then each group by the second.
void SortPairs(std::vector<Pair>& pairs, uint32_t count, std::vector<uint32_t>& starts, std::vector<Pair>& scratch) {
  starts.assign(count + 1, 0);
  for (const Pair& pair : pairs) ++starts[pair.first + 1];
  for (uint32_t i = 0; i < count; ++i) starts[i + 1] += starts[i];
  scratch.resize(pairs.size());
  for (const Pair& pair : pairs) scratch[starts[pair.first]++] = pair;  // each start moves to its group's end
  uint32_t begin = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const auto first = scratch.begin() + begin, last = scratch.begin() + starts[i];
    if (last - first > 1) std::sort(first, last);
    begin = starts[i];
  }
  pairs.swap(scratch);
}

// Publishes an object-pair event as (a, b), then (b, a) unless a listener removed the pair meanwhile.
template <class Event>
void PublishBothWays(EventManager& bus, const std::vector<ObjectContact>& contacts, size_t index) {
  const ObjectContact contact = contacts[index];
  bus.Publish(Event(contact.a, contact.b));
  if (StillThere(contacts, index)) bus.Publish(Event(contact.b, contact.a));
}
}  // namespace

CollisionSystem& CollisionSystem::GetInstance() {
  static CollisionSystem* instance = new CollisionSystem();  // pooled objects may unfile themselves at exit
  return *instance;
}

// --- The pass ----------------------------------------------------------------------------------------------------

CollisionSystem::ObjectProxy CollisionSystem::MakeProxy(GameObject* object, std::vector<VolumeProxy>& volumes,
                                                       bool pinPoses) const {
  ObjectProxy proxy;
  proxy.object = object;
  proxy.body = object->GetComponent<RigidBody>();
  proxy.firstVolume = static_cast<uint32_t>(volumes.size());
  proxy.bounds = WorldBounds::Empty();
  for (const BoundingVolumeEntry& entry : object->boundingVolumes) {
    if (!entry.volume) continue;
    if (pinPoses) entry.volume->PinOwnerPose();
    VolumeProxy volume;
    volume.view = ViewOf(*entry.volume);
    volume.group = entry.collisionGroup;
    volume.bounds = BoundsOfVolume(volume.view);
    proxy.bounds.Add(volume.bounds);
    volumes.push_back(volume);
  }
  proxy.volumeCount = static_cast<uint32_t>(volumes.size()) - proxy.firstVolume;
  return proxy;
}

void CollisionSystem::FindCandidatePairs() {
  const uint32_t dynamicCount = static_cast<uint32_t>(m_dynamicObjects.size());
  m_items.clear();
  for (uint32_t i = 0; i < m_proxies.size(); ++i) m_items.push_back({m_proxies[i].bounds, i < dynamicCount});
  m_broadphase.FindPairs(m_items, m_pairs);

  m_dynamicPairs.clear();
  m_staticPairs.clear();
  for (const auto& [first, second] : m_pairs) {
    if (second < dynamicCount)
      m_dynamicPairs.emplace_back(first, second);
    else
      m_staticPairs.emplace_back(first, second - dynamicCount);
  }
  // The order of the lists decides the order of the records, and so of the events.
  SortPairs(m_dynamicPairs, dynamicCount, m_pairStarts, m_pairs);
  SortPairs(m_staticPairs, dynamicCount, m_pairStarts, m_pairs);
}

void CollisionSystem::Update() {
  m_previousContacts.swap(m_currentContacts);
  m_currentContacts.clear();
  m_previousShapeContacts.swap(m_currentShapeContacts);
  m_currentShapeContacts.clear();

  m_volumes.clear();
  m_proxies.clear();
  // Until the events, which may move objects, every volume keeps the pose its owner has now.
  for (GameObject* object : m_dynamicObjects) m_proxies.push_back(MakeProxy(object, m_volumes, true));
  for (GameObject* object : m_staticObjects) m_proxies.push_back(MakeProxy(object, m_volumes, true));
  FindCandidatePairs();
  const size_t dynamicCount = m_dynamicObjects.size();

  std::vector<WorldBounds>& shapeBounds = m_shapeBounds;
  shapeBounds.clear();
  for (const StaticShape& entry : m_staticShapes)
    shapeBounds.push_back(entry.shape ? BoundsOfShape(*entry.shape) : WorldBounds::Empty());

  // The pass moves targets, never Transforms, so every iteration sees the same positions and the same pairs.
  for (uint32_t iteration = 0; iteration < m_iterations; ++iteration) {
    const bool firstIteration = iteration == 0;
    for (const auto& [i, j] : m_dynamicPairs)
      CollideProxies(m_proxies[i], m_proxies[j], m_volumes, firstIteration, false);
    for (const auto& [d, s] : m_staticPairs)
      CollideProxies(m_proxies[d], m_proxies[dynamicCount + s], m_volumes, firstIteration, true);
    for (size_t e = 0; e < m_staticShapes.size(); ++e) {
      const StaticShape& entry = m_staticShapes[e];
      if (!entry.shape) continue;
      for (size_t d = 0; d < dynamicCount; ++d)
        if (shapeBounds[e].Overlaps(m_proxies[d].bounds))
          CollideShapeWithProxy(entry.shape, entry.group, shapeBounds[e], m_proxies[d], m_volumes, firstIteration);
    }
  }
  for (const VolumeProxy& volume : m_volumes) volume.view.volume->UnpinOwnerPose();
  SendCollisionEvents();
}

void CollisionSystem::CollideObjects(GameObject* a, GameObject* b, bool firstIteration, bool bIsStatic) {
  if (!a || !b) return;
  std::vector<VolumeProxy> volumes;
  const ObjectProxy proxyA = MakeProxy(a, volumes, false);
  const ObjectProxy proxyB = MakeProxy(b, volumes, false);
  CollideProxies(proxyA, proxyB, volumes, firstIteration, bIsStatic);
}

void CollisionSystem::CollideWithShape(Shape* shape, CollisionGroup group, GameObject* object, bool firstIteration) {
  if (!shape || !object) return;
  std::vector<VolumeProxy> volumes;
  const ObjectProxy proxy = MakeProxy(object, volumes, false);
  CollideShapeWithProxy(shape, group, BoundsOfShape(*shape), proxy, volumes, firstIteration);
}

void CollisionSystem::CollideProxies(const ObjectProxy& a, const ObjectProxy& b,
                                     const std::vector<VolumeProxy>& volumes, bool firstIteration, bool bIsStatic) {
  bool recordPending = true;  // at most one contact per object pair
  for (uint32_t ia = a.firstVolume; ia < a.firstVolume + a.volumeCount; ++ia) {
    const VolumeProxy& ea = volumes[ia];
    for (uint32_t ib = b.firstVolume; ib < b.firstVolume + b.volumeCount; ++ib) {
      const VolumeProxy& eb = volumes[ib];
      if (!ea.bounds.Overlaps(eb.bounds)) continue;
      PairContact contact;  // fresh for every pair, so no pair answers with another's outputs
      if (!TestVolumes(ea.view, eb.view, contact)) continue;

      bool record = firstIteration;
      if (ea.group == SOLID && eb.group == SOLID) {
        if (a.body && b.body) {
          CorrectPositions(*a.body, *b.body, contact.normalA, contact.normalB, contact.depth, bIsStatic);
          if (firstIteration) ApplyCollisionImpulse(*a.body, *b.body, contact.normalA, contact.normalB, bIsStatic);
        }
      } else if (ea.group == FLOATER && eb.group == WATER) {
        if (firstIteration && a.body) ApplyBuoyancy(*ea.view.volume, *a.body, contact.normalA, contact.depth);
        record = false;
      }
      // A FLOATER first in the pair is never recorded from it; the same volumes the other way round are.
      if (record && ea.group != FLOATER && recordPending) {
        m_currentContacts.push_back({a.object, b.object});
        recordPending = false;
      }
    }
  }
}

void CollisionSystem::CollideShapeWithProxy(Shape* shape, CollisionGroup group, const WorldBounds& shapeBounds,
                                            const ObjectProxy& object, const std::vector<VolumeProxy>& volumes,
                                            bool firstIteration) {
  RigidBody* body = object.body;
  for (uint32_t index = object.firstVolume; index < object.firstVolume + object.volumeCount; ++index) {
    const VolumeProxy& entry = volumes[index];
    if (!shapeBounds.Overlaps(entry.bounds)) continue;
    PairContact contact;
    if (!TestShapeAndVolume(*shape, entry.view, contact)) continue;
    const glm::vec3 n = contact.normalB;  // the way the object must move

    bool record = firstIteration;
    if (group == SOLID && entry.group == SOLID) {
      // A NaN normal (a degenerate box) would freeze the body for good: it moves nothing.
      if (body && !HasNaN(n)) {
        const glm::vec3 push = n * contact.depth;
        if (IsFinite(push)) body->m_targetPosition += push;
        if (firstIteration) {
          const float approach = -glm::dot(body->m_lastVelocity, n);
          const glm::vec3 bounce = n * (1.0f + body->m_restitution) * approach;
          if (approach >= 0.0f && IsFinite(bounce)) body->ApplyVelocityChange(bounce);
        }
      }
    } else if (group == WATER && entry.group == FLOATER) {
      if (firstIteration && body) ApplyBuoyancy(*entry.view.volume, *body, n, contact.depth);
      record = false;
    }
    // No once-per-call rule here: each touching volume records its own contact.
    if (record && entry.group != FLOATER) m_currentShapeContacts.push_back({shape, object.object});
  }
}

// --- Events -------------------------------------------------------------------------------------------------------

void CollisionSystem::SendCollisionEvents() {
  EventManager& bus = EventManager::GetInstance();
  m_sending = true;
  // Which of last frame's contacts persist and which of this frame's are known, decided before anything is
  // published.
  SortedKeysOf(m_previousContacts, m_keys[0]);
  SortedKeysOf(m_currentContacts, m_keys[1]);
  SortedKeysOf(m_previousShapeContacts, m_keys[2]);
  SortedKeysOf(m_currentShapeContacts, m_keys[3]);
  std::vector<uint8_t>& persisting = m_shared[0];
  std::vector<uint8_t>& known = m_shared[1];
  std::vector<uint8_t>& persistingShapes = m_shared[2];
  std::vector<uint8_t>& knownShapes = m_shared[3];
  MarkShared(m_keys[0], m_keys[1], persisting, known);
  MarkShared(m_keys[2], m_keys[3], persistingShapes, knownShapes);

  // Listeners may destroy objects (their contacts are blanked) or change the game state (the lists empty), so
  // every step looks at the lists again rather than holding on to an element.
  for (size_t i = 0; i < m_previousContacts.size(); ++i) {
    if (IsBlank(m_previousContacts[i])) continue;
    if (Marked(persisting, i))
      PublishBothWays<CollisionPersistedEvent>(bus, m_previousContacts, i);
    else
      PublishBothWays<CollisionEndedEvent>(bus, m_previousContacts, i);
  }
  for (size_t i = 0; i < m_currentContacts.size(); ++i) {
    if (IsBlank(m_currentContacts[i]) || Marked(known, i)) continue;
    PublishBothWays<CollisionStartedEvent>(bus, m_currentContacts, i);
  }
  for (size_t i = 0; i < m_previousShapeContacts.size(); ++i) {
    const ShapeContact contact = m_previousShapeContacts[i];
    if (IsBlank(contact)) continue;
    if (Marked(persistingShapes, i))
      bus.Publish(CollisionPersistedEvent(contact.object, nullptr));
    else
      bus.Publish(CollisionEndedEvent(contact.object, nullptr));
  }
  for (size_t i = 0; i < m_currentShapeContacts.size(); ++i) {
    const ShapeContact contact = m_currentShapeContacts[i];
    if (IsBlank(contact) || Marked(knownShapes, i)) continue;
    bus.Publish(CollisionStartedEvent(contact.object, nullptr));
  }
  m_sending = false;
  DropPurgedContacts();
}

void CollisionSystem::DropPurgedContacts() {
  EraseBlanks(m_previousContacts);
  EraseBlanks(m_currentContacts);
  EraseBlanks(m_previousShapeContacts);
  EraseBlanks(m_currentShapeContacts);
}

// --- Lists ---------------------------------------------------------------------------------------------------------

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
  const auto namesObject = [object](const ObjectContact& contact) { return contact.a == object || contact.b == object; };
  const auto shapeNamesObject = [object](const ShapeContact& contact) { return contact.object == object; };
  Purge(m_previousContacts, m_sending, namesObject);
  Purge(m_currentContacts, m_sending, namesObject);
  Purge(m_previousShapeContacts, m_sending, shapeNamesObject);
  Purge(m_currentShapeContacts, m_sending, shapeNamesObject);
}

void CollisionSystem::AddStaticShape(Shape* shape, CollisionGroup group) {
  const bool listed = std::any_of(m_staticShapes.begin(), m_staticShapes.end(),
                                  [shape](const StaticShape& entry) { return entry.shape == shape; });
  if (shape && !listed) m_staticShapes.push_back({shape, group});
}

void CollisionSystem::RemoveStaticShape(const Shape* shape) {
  m_staticShapes.erase(std::remove_if(m_staticShapes.begin(), m_staticShapes.end(),
                                      [shape](const StaticShape& entry) { return entry.shape == shape; }),
                       m_staticShapes.end());
  const auto namesShape = [shape](const ShapeContact& contact) { return contact.shape == shape; };
  Purge(m_previousShapeContacts, m_sending, namesShape);
  Purge(m_currentShapeContacts, m_sending, namesShape);
}

void CollisionSystem::ClearLists() {
  m_dynamicObjects.clear();
  m_staticObjects.clear();
  m_staticShapes.clear();
  m_previousContacts.clear();
  m_currentContacts.clear();
  m_previousShapeContacts.clear();
  m_currentShapeContacts.clear();
}
