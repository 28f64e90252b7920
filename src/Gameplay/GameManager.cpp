#include "Gameplay/GameManager.h"

#include <string>

#include "Composition/JsonHelpers.h"
#include "Composition/Scene.h"
#include "Graphics/Window.h"

namespace {
// Every vector key of the spawn layout with its member, in file order: visit(key, vector).
template <typename Manager, typename Visit>
void ForEachLayoutVector(Manager& match, Visit visit) {
  for (size_t i = 0; i < match.m_playerPositions.size(); ++i)
    visit("PlayerPosition" + std::to_string(i), match.m_playerPositions[i]);
  for (size_t i = 0; i < match.m_playerRotations.size(); ++i)
    visit("PlayerRotation" + std::to_string(i), match.m_playerRotations[i]);
  for (size_t i = 0; i < match.m_chaliceLayout2.size(); ++i)
    visit("Chalice2p" + std::to_string(i), match.m_chaliceLayout2[i]);
  for (size_t i = 0; i < match.m_chaliceLayout3.size(); ++i)
    visit("Chalice3p" + std::to_string(i), match.m_chaliceLayout3[i]);
  for (size_t i = 0; i < match.m_chaliceLayout4.size(); ++i)
    visit("Chalice4p" + std::to_string(i), match.m_chaliceLayout4[i]);
}

const char* const kChaliceHeightKey = "GenericChaliceHeight";

// The value under key, or null when the object has no such key (the object is not changed).
const nlohmann::json& Lookup(const nlohmann::json& object, const std::string& key) {
  static const nlohmann::json missing;
  if (!object.is_object()) return missing;
  const auto found = object.find(key);
  return found == object.end() ? missing : *found;
}
}  // namespace

GameManager& GameManager::GetInstance() {
  static GameManager* instance = [] {
    auto* match = new GameManager();  // read by other singletons until the very end
    // The scene's top-level object carries the spawn layout; only the match manager reads and writes it.
    Scene::GetInstance().SetKeySection(
        "GameManager", [match](nlohmann::json& topLevel) { match->LoadLayout(topLevel); },
        [match](nlohmann::json& topLevel) { match->SaveLayout(topLevel); });
    return match;
  }();
  return *instance;
}

GameManager::GameManager()
    : m_playerPositions{glm::vec3(-1550.256f, 0.0f, 850.78424f), glm::vec3(1550.256f, 0.0f, 850.78424f),
                        glm::vec3(-1550.256f, 0.0f, -850.78424f), glm::vec3(1550.256f, 0.0f, -850.78424f)},
      m_playerRotations{glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.0f, 180.0f, 0.0f), glm::vec3(0.0f, 0.0f, 0.0f),
                        glm::vec3(0.0f, 180.0f, 0.0f)},
      m_chaliceLayout2{glm::vec3(400.0f, 15.0f, 0.0f), glm::vec3(-200.0f, 15.0f, 200.0f),
                       glm::vec3(-200.0f, 15.0f, -200.0f)},
      m_chaliceLayout3{glm::vec3(200.0f, 15.0f, 200.0f), glm::vec3(-200.0f, 15.0f, 200.0f),
                       glm::vec3(-200.0f, 15.0f, -200.0f), glm::vec3(200.0f, 15.0f, -200.0f)},
      m_chaliceLayout4{glm::vec3(400.0f, 15.0f, 0.0f), glm::vec3(100.0f, 15.0f, 300.0f),
                       glm::vec3(100.0f, 15.0f, -300.0f), glm::vec3(-300.0f, 15.0f, 100.0f),
                       glm::vec3(-300.0f, 15.0f, -100.0f)} {
  Window::GetInstance().SetupViewports(1);
}

void GameManager::SetPlayer(const std::string& playerName, const PlayerInfo& record) {
  m_players[playerName] = record;
}

PlayerInfo* GameManager::FindPlayer(const std::string& playerName) {
  const auto found = m_players.find(playerName);
  return found == m_players.end() ? nullptr : &found->second;
}

PlayerInfo* GameManager::FindPlayerByCamera(const Camera* camera) {
  if (!camera) return nullptr;
  for (auto& [playerName, record] : m_players)
    if (record.m_followCamera.get() == camera) return &record;
  return nullptr;
}

void GameManager::ClearPlayers() { m_players.clear(); }

void GameManager::LoadLayout(nlohmann::json& topLevel) {
  ForEachLayoutVector(*this, [&](const std::string& key, glm::vec3& vector) { ReadVec3(Lookup(topLevel, key), vector); });
  ReadFloat(Lookup(topLevel, kChaliceHeightKey), m_genericChaliceHeight);
  for (glm::vec3& point : m_chaliceLayout2) point.y = m_genericChaliceHeight;
  for (glm::vec3& point : m_chaliceLayout3) point.y = m_genericChaliceHeight;
  for (glm::vec3& point : m_chaliceLayout4) point.y = m_genericChaliceHeight;
}

void GameManager::SaveLayout(nlohmann::json& topLevel) const {
  ForEachLayoutVector(*this, [&](const std::string& key, const glm::vec3& vector) { WriteVec3(topLevel[key], vector); });
  topLevel[kChaliceHeightKey] = static_cast<double>(m_genericChaliceHeight);
}
