/*
 * Sums frame times until they exceed the lifetime; with the default 3 s, a total of exactly 3 does
 * not yet remove the object.
 */
#include "Gameplay/Deathable.h"

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Core/FrameTimer.h"

void Deathable::Update() {
  m_elapsed += FrameTimer::GetInstance().dt();
  if (m_elapsed > m_lifetime && owner) owner->Destroy();
}

void Deathable::FromJson(nlohmann::json& value) { ReadFloat(value["Lifetime"], m_lifetime); }

void Deathable::ToJson(nlohmann::json& value) { value["Lifetime"] = m_lifetime; }
