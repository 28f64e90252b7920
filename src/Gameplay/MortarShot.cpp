/*
 * Carries a mortar ball from launch to its end, which is either a quiet removal by m_expiry or a
 * blast on the sea. The blast is a separate object made in the first Space, and m_damage reaches
 * it through its Explotion component.
 */
#include "Gameplay/MortarShot.h"

#include <imgui.h>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Gameplay/Explotion.h"
#include "Gameplay/Projectiles.h"

void MortarShot::Update() {
  if (owner && owner->alive && m_expiry.Advance(FrameTimer::GetInstance().dt(), owner)) owner->Destroy();
}

void MortarShot::OnCollisionStarted(const CollisionStartedEvent& event) {
  // A ball already marked dead is skipped, so a second sea contact leaves no second blast.
  if (!owner || event.A != owner || event.B || !owner->alive) return;
  Space* space = FirstSpace();
  if (!space) return;
  GameObject* blast = space->CreateObject(kBlastArchetype);
  if (Transform* transform = blast->GetComponent<Transform>())
    transform->SetPosition(PositionOf(*owner) - glm::vec3(0.0f, kBlastDepth, 0.0f));
  if (Explotion* explotion = blast->GetComponent<Explotion>()) explotion->m_damage = m_damage;
  owner->Destroy();
}

void MortarShot::Edit() { ImGui::InputFloat("damage", &m_damage, 0.0f, 0.0f, "%.3f"); }

void MortarShot::FromJson(nlohmann::json& value) { ReadFloat(value["damage"], m_damage); }

void MortarShot::ToJson(nlohmann::json& value) { value["damage"] = static_cast<double>(m_damage); }
