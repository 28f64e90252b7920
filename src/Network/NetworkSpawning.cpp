// Temporary: the remote ships and the match chalices of NetworkManager, until the message-handling work
// brings its own.
#include <string>
#include <vector>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/Log.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/GameManager.h"
#include "Network/NetworkManager.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
const char* const kNetworkArchetypes[] = {
    "data/archetypes/PhantomGalleonNetworking.json", "data/archetypes/FrigateNetworking.json",
    "data/archetypes/GalleonNetworking.json", "data/archetypes/TrirremeNetworking.json",
    "data/archetypes/JunkNetworking.json"};
}  // namespace

void NetworkManager::SpawnRemotePlayer(int playerIndex) {
  if (playerIndex < 0 || playerIndex >= kNetMaxPlayers) return;
  const int shipType = m_shipTypes[static_cast<size_t>(playerIndex)];
  if (shipType < 0 || shipType > 4) return;
  const std::string name = "Player" + std::to_string(playerIndex);
  PlayerInfo record;
  record.m_boatArchetype = kNetworkArchetypes[shipType];
  record.m_chaliceCount = 1;
  GameManager& match = GameManager::GetInstance();
  match.SetPlayer(name, record);
  const int ownIndex = m_currentPeer ? m_currentPeer->m_ownIndex : -1;
  match.SetupNetworkPlayer(name, ownIndex);
}

void NetworkManager::SpawnChalices() {
  GameManager& match = GameManager::GetInstance();
  std::vector<glm::vec3> points;
  switch (match.m_totalChalices) {
    case 5: points.assign(match.m_chaliceLayout2.begin(), match.m_chaliceLayout2.end()); break;
    case 7: points.assign(match.m_chaliceLayout3.begin(), match.m_chaliceLayout3.end()); break;
    case 9: points.assign(match.m_chaliceLayout4.begin(), match.m_chaliceLayout4.end()); break;
    default: return;
  }
  Scene& scene = Scene::GetInstance();
  if (scene.spaces.empty()) return;
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject* chalice = scene.spaces.front()->CreateObject(GameManager::kChaliceArchetype);
    if (!chalice) continue;
    chalice->name = "Chalice" + std::to_string(i + 1);
    if (auto* transform = chalice->GetComponent<Transform>()) transform->position = points[i];
    if (auto* body = chalice->GetComponent<RigidBody>()) body->m_targetPosition = points[i];
    if (auto* id = chalice->GetComponent<Chalice>()) id->m_id = GameManager::kFirstArenaChaliceId + static_cast<int>(i);
  }
}
