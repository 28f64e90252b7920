/*
 * Moves its owner on a cosine wave around a stored base pose. Initialize has to capture that pose
 * before Update runs, because Update rebuilds the position from it instead of adding to the
 * current one, which keeps the motion from drifting.
 */
#include "Menus/MenuEffect.h"

#include <imgui.h>

#include <cmath>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"

namespace {
constexpr float kFullTurn = 6.2831855f;
}  // namespace

void MenuEffect::Initialize() {
  const auto* transform = owner ? owner->GetComponent<Transform>() : nullptr;
  if (!transform) return;
  m_basePosition = transform->position;
  m_baseRotation = transform->rotation;
}

void MenuEffect::Update() {
  m_angle += FrameTimer::GetInstance().dt() * m_phaseSpeed;
  // Cosine and sine have the same values at 0 and at a full turn, so the restart carries the wave
  // on almost unbroken.
  if (m_angle > kFullTurn) m_angle = 0.0f;
  auto* transform = owner ? owner->GetComponent<Transform>() : nullptr;
  if (!transform) return;
  transform->SetPosition({m_basePosition.x, m_basePosition.y + std::cos(m_angle) * m_amplitude * 0.5f,
                          m_basePosition.z});
  if (owner->name != "Galleon") return;
  const float sway = std::sin(m_angle) * m_amplitude;
  transform->SetRotation({m_baseRotation.x + sway, m_baseRotation.y, m_flip ? sway + 180.0f : sway});
}

void MenuEffect::Edit() { ImGui::Checkbox("flip", &m_flip); }

void MenuEffect::FromJson(nlohmann::json& value) { ReadBool(MemberOrNull(value, "flip"), m_flip); }

void MenuEffect::ToJson(nlohmann::json& value) { value["flip"] = m_flip; }
