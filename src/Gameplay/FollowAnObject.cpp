/*
 * Places its owner at a target's position plus an offset. The first Update has Resolve search the
 * Spaces by name; from then on a held target must pass TargetStillInScene before its pointer is
 * read, and LetGo clears it once it fails. Nothing here resets m_resolved, so neither a failed
 * search nor a lost target is tried again.
 */
#include "Gameplay/FollowAnObject.h"

#include <algorithm>
#include <cstring>

#include <imgui.h>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/Log.h"

namespace {
std::string OwnerName(const GameObject* owner) { return owner ? owner->name : std::string("(no object)"); }
}  // namespace

void FollowAnObject::Resolve() {
  m_resolved = true;
  for (Space* space : Scene::GetInstance().spaces) {
    m_target = space->FindObjectByName(m_targetName);
    // When several Spaces hold the name, the first in scene order wins.
    if (m_target) break;
  }
  m_targetTransform = m_target ? m_target->GetComponent<Transform>() : nullptr;
  if (!m_targetTransform) {
    Log::ClientWarn("FollowAnObject on \"" + OwnerName(owner) + "\": no object \"" + m_targetName +
                    "\" with a Transform to follow; it stays where it is");
    // A target without a Transform is dropped too, so later updates end at the null test.
    m_target = nullptr;
  }
}

bool FollowAnObject::TargetStillInScene() const {
  // The held pointer is only read once it is known to be listed in a Space, so a freed target is never
  // touched; the name guards against another object made at the freed address.
  for (const Space* space : Scene::GetInstance().spaces) {
    const auto& objects = space->objects;
    if (std::find(objects.begin(), objects.end(), m_target) != objects.end()) return m_target->name == m_targetName;
  }
  return false;
}

void FollowAnObject::LetGo() {
  Log::ClientInfo("FollowAnObject on \"" + OwnerName(owner) + "\": \"" + m_targetName +
                  "\" has left the scene; it is no longer followed");
  m_target = nullptr;
  m_targetTransform = nullptr;
}

void FollowAnObject::Update() {
  if (!m_resolved) Resolve();
  m_transform = owner ? owner->GetComponent<Transform>() : nullptr;
  if (!m_target) return;
  if (!TargetStillInScene()) {
    LetGo();
    return;
  }
  // Fetched anew each frame, so a Transform removed from the target shows up as null instead of a
  // stale pointer.
  m_targetTransform = m_target->GetComponent<Transform>();
  if (!m_targetTransform || !m_transform) return;
  m_transform->SetPosition(m_targetTransform->position + m_offset);
}

void FollowAnObject::Edit() {
  char name[64] = {};
  // At most 63 characters are copied; the zero-filled buffer keeps the text terminated.
  std::strncpy(name, m_targetName.c_str(), sizeof(name) - 1);
  if (ImGui::InputText("Obj Name To Follow", name, sizeof(name))) m_targetName = name;
  ImGui::InputFloat3("Offset", &m_offset.x, "%.2f");
}

void FollowAnObject::FromJson(nlohmann::json& value) {
  ReadString(value["ToFollow Name"], m_targetName);
  ReadVec3(value["Offset"], m_offset);
}

void FollowAnObject::ToJson(nlohmann::json& value) {
  value["ToFollow Name"] = m_targetName;
  WriteVec3(value["Offset"], m_offset);
}
