/*
 * Keeps a component registered with the audio manager until its destruction, and stores its two
 * distances as JSON.
 */
#include "Audio/Reverberator.h"

#include "Audio/AudioManager.h"

Reverberator::~Reverberator() { AudioManager::GetInstance().RemoveReverb(this); }

void Reverberator::Initialize() { AudioManager::GetInstance().AddReverb(this); }

void Reverberator::FromJson(nlohmann::json& value) {
  // A value of another type, such as the string "10", is skipped like a missing key, because
  // get<float> would throw on it.
  if (value.contains("Min dist") && value["Min dist"].is_number()) m_minDistance = value["Min dist"].get<float>();
  if (value.contains("Max dist") && value["Max dist"].is_number()) m_maxDistance = value["Max dist"].get<float>();
}

void Reverberator::ToJson(nlohmann::json& value) {
  value["Min dist"] = m_minDistance;
  value["Max dist"] = m_maxDistance;
}
