#include "Gameplay/GameManager.h"

#include <string>
#include <utility>

#include "Audio/AudioSettings.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Scene.h"
#include "Composition/SoundEmitter.h"
#include "Core/Factory.h"
#include "Graphics/Camera.h"
#include "Graphics/MatchPlayers.h"
#include "Graphics/Renderer.h"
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

// Where the default cameras stand and look, camera 0 (the single menu view) first.
struct CameraPose {
  glm::vec3 position;
  glm::vec3 direction;
};
const CameraPose kDefaultCameraPoses[GameManager::kDefaultCameraCount] = {
    {{-300.122f, 27.653f, 198.838f}, {0.99f, 0.0097f, -0.0848f}},
    {{250.0f, 46.033f, -350.0f}, {-0.99f, -0.08672f, 0.0054f}},
    {{250.0f, 46.033f, 200.0f}, {-0.99f, -0.08672f, 0.0054f}},
    {{250.0f, 46.033f, -900.0f}, {-0.99f, -0.08672f, 0.0054f}},
    {{150.0f, 46.033f, 612.0f}, {-0.99f, -0.08672f, 0.0054f}},
};
constexpr float kDefaultCameraFov = 60.0f;
constexpr float kDefaultCameraNear = 0.1f;
constexpr float kDefaultCameraFar = 10000000.0f;

// Takes a player's cameras out of the Renderer's list, the cinematic one first; keep is spared.
void RemovePlayerCameras(const PlayerInfo& record, const PlayerInfo* keep = nullptr) {
  Renderer& renderer = Renderer::GetInstance();
  for (const std::shared_ptr<Camera>* camera : {&record.m_cinematicCamera, &record.m_followCamera}) {
    if (!*camera) continue;
    if (keep && (*camera == keep->m_cinematicCamera || *camera == keep->m_followCamera)) continue;
    renderer.RemoveCamera(*camera);
  }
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
                       glm::vec3(-300.0f, 15.0f, -100.0f)},
      m_music(dynamic_cast<SoundEmitter*>(Factory::GetInstance().Create("SoundEmitter"))) {
  Window::GetInstance().SetupViewports(1);
  const float musicVolume = AudioSettings::GetInstance().GetMusicVolume();
  const std::pair<const char*, bool> tracks[] = {{kCombatMusic, true}, {kMenuMusic, false}};
  for (const auto& [track, paused] : tracks) {
    m_music->AddSound(track, track);
    m_music->SetVolume(track, musicVolume);
    m_music->SetLooping(track, true);
    m_music->SetPositional(track, false);
    m_music->SetPaused(track, paused);
  }
  m_music->Play(kMenuMusic);
}

GameManager::~GameManager() { DestroyMusic(); }

void GameManager::DestroyMusic() {
  Factory::GetInstance().Destroy(m_music);
  m_music = nullptr;
}

void GameManager::PlayMenuMusic() {
  const SoundData* menu = m_music ? m_music->GetSound(kMenuMusic) : nullptr;
  if (!menu || !menu->m_isPaused) return;
  m_music->SetPaused(kCombatMusic, true);
  // Unpaused first, so the play starts the track again from its beginning instead of resuming it.
  m_music->SetPaused(kMenuMusic, false);
  m_music->Play(kMenuMusic);
}

void GameManager::PlayCombatMusic() {
  const SoundData* menu = m_music ? m_music->GetSound(kMenuMusic) : nullptr;
  if (!m_music || (menu && menu->m_isPaused)) return;
  m_music->SetPaused(kCombatMusic, false);
  m_music->SetPaused(kMenuMusic, true);
  m_music->Play(kCombatMusic);
}

void GameManager::SetPlayer(const std::string& playerName, const PlayerInfo& record) {
  // A replaced camera left in the Renderer's list would go on following a ship that is about to go.
  if (const PlayerInfo* previous = FindPlayer(playerName)) RemovePlayerCameras(*previous, &record);
  m_players[playerName] = record;
  PublishPlayers();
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

void GameManager::ClearPlayers() {
  for (const auto& [playerName, record] : m_players) RemovePlayerCameras(record);
  m_players.clear();
  PublishPlayers();
}

void GameManager::CreateCameras() {
  Renderer& renderer = Renderer::GetInstance();
  for (const std::shared_ptr<Camera>& previous : m_cameras) renderer.RemoveCamera(previous);
  for (int i = 0; i < kDefaultCameraCount; ++i) {
    const CameraPose& pose = kDefaultCameraPoses[i];
    m_cameras[i] = std::make_shared<Camera>(pose.position, pose.direction, kDefaultCameraFov, kDefaultCameraNear,
                                            kDefaultCameraFar);
    renderer.cameras.push_back(m_cameras[i]);
  }
}

void GameManager::PublishPlayers() const {
  MatchPlayers& published = MatchPlayers::Current();
  published.localGame = m_localGame;
  published.players.clear();
  for (const auto& [playerName, record] : m_players) {
    MatchPlayer player;
    player.name = playerName;
    player.index = static_cast<unsigned int>(record.m_index);
    player.ship = record.m_boat;
    player.followCamera = record.m_followCamera;
    player.cinematicCamera = record.m_cinematicCamera;
    published.players.push_back(std::move(player));
  }
}

void GameManager::LoadLayout(nlohmann::json& topLevel) {
  ForEachLayoutVector(*this, [&](const std::string& key, glm::vec3& vector) { ReadVec3(MemberOrNull(topLevel, key), vector); });
  ReadFloat(MemberOrNull(topLevel, kChaliceHeightKey), m_genericChaliceHeight);
  for (glm::vec3& point : m_chaliceLayout2) point.y = m_genericChaliceHeight;
  for (glm::vec3& point : m_chaliceLayout3) point.y = m_genericChaliceHeight;
  for (glm::vec3& point : m_chaliceLayout4) point.y = m_genericChaliceHeight;
}

void GameManager::SaveLayout(nlohmann::json& topLevel) const {
  ForEachLayoutVector(*this, [&](const std::string& key, const glm::vec3& vector) { WriteVec3(topLevel[key], vector); });
  topLevel[kChaliceHeightKey] = static_cast<double>(m_genericChaliceHeight);
}
