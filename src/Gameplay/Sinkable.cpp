/*
 * Carries a sinkable from its first hit to its group's event. OnCollisionStarted or a debug key
 * sets m_sinking, Update runs the sink timer, and CountSunk lowers the group's shared count and
 * marks the group cleared at zero. From then on RunGroupEvents plays the event in each Sinkable's
 * Update: the cleared flags are shared through SinkGroups, but the event time and done flags
 * belong to each object. FromJson has to size the group tables before Initialize enters the member
 * in them.
 */
#include "Gameplay/Sinkable.h"

#include <algorithm>
#include <cfloat>
#include <string>

#include <imgui.h>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Core/Log.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/FastShip.h"
#include "Gameplay/Galleon.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/PhantomGalleon.h"
#include "Gameplay/Projectiles.h"
#include "Gameplay/SinkGroups.h"
#include "Graphics/SphericalCamera.h"
#include "Math/BezierCurveComp.h"
#include "Math/Interpolation.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
// Event objects are searched by name in the first Space, whichever Space the sinkable itself is
// in.
GameObject* FindInFirstSpace(const char* objectName) {
  Space* space = FirstSpace();
  return space ? space->FindObjectByName(objectName) : nullptr;
}

// The follow camera of the player named like object, or null.
SphericalCamera* PlayerCameraOf(const GameObject* object) {
  if (!object) return nullptr;
  PlayerInfo* record = GameManager::GetInstance().FindPlayer(object->name);
  return record ? dynamic_cast<SphericalCamera*>(record->m_followCamera.get()) : nullptr;
}

// A missing object or component is passed over, so an event still runs in a scene that lacks some
// of its actors.
template <typename T>
void SetEnabled(GameObject* object, bool enabled) {
  if (!object) return;
  if (T* component = object->GetComponent<T>()) component->enabled = enabled;
}
}  // namespace

// Each call adds one name and one to the group's count, which CountSunk later takes off again. The
// body is switched by m_groupIndex alone, so an object in no group whose index is still the
// default 0 has its body disabled as well.
void Sinkable::Initialize() {
  m_hit = false;
  m_sinking = false;
  SinkGroups& groups = SinkGroups::Get();
  if (m_inGroup && groups.Has(m_groupIndex)) {
    groups.names[m_groupIndex].push_back(m_nameOnGroup);
    ++groups.remaining[m_groupIndex];
  } else if (m_inGroup) {
    Log::CoreWarn("Sinkable \"" + (owner ? owner->name : std::string()) + "\": group " +
                  std::to_string(m_groupIndex) + " is not one of the scene's " + std::to_string(groups.Count()) +
                  " groups; it belongs to none");
    m_inGroup = false;
  }
  // Members of group 0 never move under physics.
  if (RigidBody* body = owner ? owner->GetComponent<RigidBody>() : nullptr) body->enabled = m_groupIndex != 0;
}

// Names must match exactly, so renaming one of these objects stops it from sinking anything. The
// trireme also has to be dashing at the moment of contact.
bool Sinkable::IsSinkingHit(const GameObject& other) {
  static const char* const kWeapons[] = {"CannonBallGalleon", "CannonBallPhantomGalleon", "TurretBulletFrigate",
                                         "ExplosionFrigate"};
  for (const char* weapon : kWeapons)
    if (other.name == weapon) return true;
  const FastShip* trireme = other.GetComponent<FastShip>();
  return other.name == "Trirreme" && trireme && trireme->m_dashing;
}

void Sinkable::OnCollisionStarted(const CollisionStartedEvent& event) {
  // m_hit stays set after the first hit, so later hits neither restart the sinking nor multiply
  // the mass again.
  if (!owner || event.A != owner || !event.B || !IsSinkingHit(*event.B) || m_hit) return;
  m_sinking = true;
  if (RigidBody* body = owner->GetComponent<RigidBody>()) {
    // The body stores the inverse of its mass: 0.5 means mass 2, which becomes 6 and is stored as
    // about 0.167. The 0.01 keeps the division away from zero.
    const float mass = body->m_invMass > 0.0f ? 1.0f / body->m_invMass : 0.0f;
    const float heavier = 3.0f * mass;
    body->m_invMass = 1.0f / (heavier < FLT_EPSILON ? 0.01f : heavier);
  }
  m_hit = true;
}

void Sinkable::DebugKeys() {
  const Key keys[] = {Key::F1, Key::F2, Key::F3};
  SinkGroups& groups = SinkGroups::Get();
  for (int group = 0; group < 3; ++group) {
    if (Level::Input().GetKey(keys[group]) != KeyState::Pressed) continue;
    // With the count already at 0, the first member whose sink time runs out clears the group
    // without waiting for the others.
    if (groups.Has(group)) groups.remaining[group] = 0;
    if (m_groupIndex == group) m_sinking = true;
  }
}

void Sinkable::CountSunk() {
  SinkGroups& groups = SinkGroups::Get();
  if (!groups.Has(m_groupIndex)) return;
  int& remaining = groups.remaining[m_groupIndex];
  // The count may already be 0 after a debug key, and must not go negative or the test for zero
  // below would fail.
  if (remaining > 0) --remaining;
  // Stops Update from counting this member again on the next frame. In a group of three the count
  // goes 2, 1, 0, and only the third member gets past the return below.
  m_sinking = false;
  if (remaining != 0) return;
  groups.cleared[m_groupIndex] = true;
  OnFirstGroupCleared(m_groupIndex);
}

void Sinkable::Update() {
  DebugKeys();
  if (m_sinking) {
    m_sinkTimer += FrameTimer::GetInstance().dt();
    // An object in no group keeps its timer running but is never counted.
    if (m_sinkTimer >= m_sinkTime && m_inGroup) CountSunk();
  }
  RunGroupEvents();
}

void Sinkable::RunGroupEvents() {
  const SinkGroups& groups = SinkGroups::Get();
  // Stops at the first index the scene does not have; groups from 3 up can be cleared but have no
  // event.
  for (int group = 0; group < 3 && groups.Has(group); ++group) {
    if (!groups.cleared[group]) continue;
    if (group == 0) RunPhantomGalleonEvent();
    if (group == 1) RevealChalice3();
    if (group == 2) RevealChalice4();
  }
}

// Runs once the count has reached zero, before the first frame of the flight, so the camera no
// longer follows when the curve starts to place it.
void Sinkable::OnFirstGroupCleared(int group) {
  if (group != 0) return;
  if (SphericalCamera* camera = PlayerCameraOf(owner)) camera->following = false;
  GameObject* galleon = FindInFirstSpace("Galleon");
  SetEnabled<BoatMovement>(galleon, false);
  SetEnabled<Galleon>(galleon, false);
}

void Sinkable::RunPhantomGalleonEvent() {
  if (m_eventDone) return;
  SphericalCamera* camera = PlayerCameraOf(owner);
  if (m_eventTime < kFlightTime) {
    const GameObject* curveObject = FindInFirstSpace("BezierCurve1");
    const BezierCurveComp* curve = curveObject ? curveObject->GetComponent<BezierCurveComp>() : nullptr;
    if (camera && curve && !curve->controlPoints.empty())
      camera->position = BezierPoint(curve->controlPoints, m_eventTime, kFlightTime);
    // Time advances even without a camera or curve, so the handover below still comes after 5 s.
    // The position is taken before the step, which makes the first frame use time 0.
    m_eventTime += FrameTimer::GetInstance().dt();
    return;
  }
  // Set before the lookups, so the handover is tried once even when the phantom galleon is
  // missing.
  m_eventDone = true;
  GameObject* phantom = FindInFirstSpace("PhantomGalleon");
  if (camera && phantom && phantom->GetComponent<Transform>()) {
    camera->SetTarget(*phantom, 60.0f, 180.0f);
    camera->following = true;
    camera->inputLocked = false;
    camera->pitchLocked = false;
  }
  SetEnabled<PhantomGalleon>(phantom, true);
  SetEnabled<BoatMovement>(phantom, true);
}

void Sinkable::RevealChalice(const char* chaliceName, bool& done) {
  if (done) return;
  GameObject* chalice = FindInFirstSpace(chaliceName);
  Transform* transform = chalice ? chalice->GetComponent<Transform>() : nullptr;
  // The flag stays false while the chalice is missing, so the search is repeated on the next
  // frame.
  if (!transform) return;
  if (transform->position.y >= kChaliceHeight) {
    done = true;
    return;
  }
  // The height doubles as the speed, 5 units per second: a frame of 0.02 s lifts the chalice by
  // 0.1. The last step is not clamped, so it may end slightly above the height.
  const float rise = kChaliceHeight * FrameTimer::GetInstance().dt();
  transform->position.y += rise;
  // The body's target is kept one step ahead of the transform: a chalice moved from 1.0 to 1.1
  // gets the target 1.2.
  if (RigidBody* body = chalice->GetComponent<RigidBody>())
    body->m_targetPosition = glm::vec3(transform->position.x, transform->position.y + rise, transform->position.z);
}

void Sinkable::RevealChalice3() { RevealChalice("Chalice3", m_chalice3Raised); }
void Sinkable::RevealChalice4() { RevealChalice("Chalice4", m_chalice4Raised); }

// The index must name an existing group, since the tables are read without a check here.
void Sinkable::EditGroup(int group) {
  SinkGroups& groups = SinkGroups::Get();
  for (const std::string& member : groups.names[group]) ImGui::TextUnformatted(member.c_str());
  auto leave = [&groups](int from, const std::string& name) {
    if (!groups.Has(from)) return;
    auto& members = groups.names[from];
    const auto found = std::find(members.begin(), members.end(), name);
    if (found != members.end()) members.erase(found);
  };
  if (ImGui::Button("Add to this group") && owner) {
    // Leaves the old group first, so the name is not listed twice. The search uses the name stored
    // on joining, which still matches if the object has been renamed since.
    if (m_inGroup) leave(m_groupIndex, m_nameOnGroup);
    groups.names[group].push_back(owner->name);
    m_groupIndex = group;
    m_nameOnGroup = owner->name;
    m_inGroup = true;
  }
  if (m_inGroup && m_groupIndex == group) {
    ImGui::SameLine();
    if (ImGui::Button("Remove from this group")) {
      leave(group, m_nameOnGroup);
      m_inGroup = false;
    }
  }
  // Comes last because the index may no longer name a group after the removal.
  if (ImGui::Button("Remove the current group")) groups.RemoveGroup(group);
}

void Sinkable::Edit() {
  ImGui::SliderFloat("Sink Time", &m_sinkTime, 1.0f, 6.0f, "%.3f");
  SinkGroups& groups = SinkGroups::Get();
  if (ImGui::Button("Add group")) groups.AddGroup();
  // The count is read again on each pass, so adding or removing a group inside the loop cannot run
  // past the tables.
  for (int group = 0; group < groups.Count(); ++group) {
    ImGui::PushID(group);
    // Labels start at 1 and indices at 0: "Group 1" is group 0, the one F1 sinks.
    const std::string label = "Group " + std::to_string(group + 1);
    if (ImGui::TreeNode(label.c_str())) {
      EditGroup(group);
      ImGui::TreePop();
    }
    ImGui::PopID();
  }
  ImGui::Separator();
  ImGui::Separator();
}

void Sinkable::FromJson(nlohmann::json& value) {
  ReadFloat(value["Sink Time"], m_sinkTime);
  ReadInt(value["Owner group idx"], m_groupIndex);
  ReadString(value["Name on group"], m_nameOnGroup);
  ReadBool(value["Belongs to a group"], m_inGroup);
  uint32_t groupCount = 0;
  ReadUnsigned(value["Number of groups"], groupCount);
  // The count belongs to the whole scene although each Sinkable stores it, so the last one read
  // sets the tables' length; a stored 20 is cut to 16.
  SinkGroups::Get().Resize(groupCount);
}

void Sinkable::ToJson(nlohmann::json& value) {
  value["Sink Time"] = m_sinkTime;
  value["Owner group idx"] = m_groupIndex;
  value["Name on group"] = m_nameOnGroup;
  value["Belongs to a group"] = m_inGroup;
  value["Number of groups"] = static_cast<uint32_t>(SinkGroups::Get().Count());
}
