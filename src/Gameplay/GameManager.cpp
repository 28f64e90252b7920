/*
 * Keeps the players of a match by name, builds their ships, arrows and cameras and the arena
 * chalices, and switches between the menu and combat music. A local match stores its records with
 * SetPlayer and then runs SetupLocalMatch; a network match goes through SetupOwnNetworkShip, which
 * clears the records, stores its own one and runs SetupNetworkPlayer. Each ship's pose comes from
 * the layout that LoadLayout reads with the scene, so the layout must be loaded first. Player
 * cameras also stand in the Renderer's list and have to leave it with their record, and changes to
 * the records are passed on through PublishPlayers.
 */
#include "Gameplay/GameManager.h"

#include <string>
#include <utility>

#include "Audio/AudioSettings.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Scene.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Core/Log.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/FollowAnObject.h"
#include "Gameplay/Frigate.h"
#include "Gameplay/MatchRecords.h"
#include "Graphics/Camera.h"
#include "Graphics/CinematicCamera.h"
#include "Graphics/MatchPlayers.h"
#include "Graphics/Renderer.h"
#include "Graphics/SphericalCamera.h"
#include "Graphics/Window.h"
#include "Model/Model.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
// Every vector key of the spawn layout with its member, in file order: visit(key, vector).
template <typename Manager, typename Visit>
void ForEachLayoutVector(Manager& match, Visit visit) {
  // The index is appended to the key, so the three-player points are "Chalice3p0" to "Chalice3p3".
  // Loading and saving both go through here, which keeps their keys the same; Manager is a
  // template parameter so that SaveLayout can pass a const manager.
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

constexpr float kFollowDistance = 60.0f;
constexpr float kFollowYaw = 180.0f;

Space* FirstSpace() {
  const std::vector<Space*>& spaces = Scene::GetInstance().spaces;
  return spaces.empty() ? nullptr : spaces.front();
}

// The body holds a target position of its own, so both are set to the same point.
void PlaceAt(GameObject& object, const glm::vec3& position) {
  if (Transform* transform = object.GetComponent<Transform>()) transform->position = position;
  if (RigidBody* body = object.GetComponent<RigidBody>()) body->m_targetPosition = position;
}

// Takes a player's cameras out of the Renderer's list, the cinematic one first; keep is spared.
void RemovePlayerCameras(const PlayerInfo& record, const PlayerInfo* keep = nullptr) {
  Renderer& renderer = Renderer::GetInstance();
  for (const std::shared_ptr<Camera>* camera : {&record.m_cinematicCamera, &record.m_followCamera}) {
    if (!*camera) continue;
    // Compared by pointer and against both cameras of keep, so a record that is stored again with
    // the same cameras does not lose them from the list.
    if (keep && (*camera == keep->m_cinematicCamera || *camera == keep->m_followCamera)) continue;
    renderer.RemoveCamera(*camera);
  }
}
}  // namespace

GameManager& GameManager::GetInstance() {
  // A function-local static is built once, on the first call. The constructor runs inside that
  // initialization, so nothing it calls may come back to GetInstance. The object is not deleted,
  // so its destructor does not run at exit and the music has to be ended through DestroyMusic.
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

// The ships start at the four corners of a rectangle; the two at negative x have a y rotation of 0
// and the two at positive x one of 180, so ships across from each other head in opposite
// directions.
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
  // Both tracks are set up alike, but only the menu track starts unpaused. Its pause flag is what
  // the two switches below read to tell which track is on.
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

// The null left here is what makes both music switches return at once afterwards.
void GameManager::DestroyMusic() {
  Factory::GetInstance().Destroy(m_music);
  m_music = nullptr;
}

void GameManager::PlayMenuMusic() {
  const SoundData* menu = m_music ? m_music->GetSound(kMenuMusic) : nullptr;
  // An unpaused menu track means that the menu music is already on, so repeated calls do not
  // restart it.
  if (!menu || !menu->m_isPaused) return;
  m_music->SetPaused(kCombatMusic, true);
  // Unpaused first, so the play starts the track again from its beginning instead of resuming it.
  m_music->SetPaused(kMenuMusic, false);
  m_music->Play(kMenuMusic);
}

void GameManager::PlayCombatMusic() {
  const SoundData* menu = m_music ? m_music->GetSound(kMenuMusic) : nullptr;
  // A paused menu track means that the combat music is already on. Pausing the menu track below is
  // therefore also what turns the next call into a no-op.
  if (!m_music || (menu && menu->m_isPaused)) return;
  m_music->SetPaused(kCombatMusic, false);
  m_music->SetPaused(kMenuMusic, true);
  m_music->Play(kCombatMusic);
}

void GameManager::SetPlayer(const std::string& playerName, const PlayerInfo& record) {
  // A replaced camera left in the Renderer's list would go on following a ship that is about to go.
  if (const PlayerInfo* previous = FindPlayer(playerName)) RemovePlayerCameras(*previous, &record);
  // Comes after the removal above, because previous points at this same map entry and its old
  // cameras are gone once it is overwritten.
  m_players[playerName] = record;
  PublishPlayers();
}

// The pointer leads into the map itself, so changes through it reach the stored record. Adding
// other players leaves it valid; ClearPlayers does not.
PlayerInfo* GameManager::FindPlayer(const std::string& playerName) {
  const auto found = m_players.find(playerName);
  return found == m_players.end() ? nullptr : &found->second;
}

PlayerInfo* GameManager::FindPlayerByCamera(const Camera* camera) {
  // Records without a follow camera hold null, so a null argument would otherwise match the first
  // of them.
  if (!camera) return nullptr;
  for (auto& [playerName, record] : m_players)
    if (record.m_followCamera.get() == camera) return &record;
  return nullptr;
}

void GameManager::ClearPlayers() {
  // Has to come before the clear, since the records are where the cameras to remove are found.
  for (const auto& [playerName, record] : m_players) RemovePlayerCameras(record);
  m_players.clear();
  PublishPlayers();
}

// The old five are taken out before their slots in m_cameras are overwritten, since those slots
// are what identifies them in the list.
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

void GameManager::RefreshCameraProjections() {
  const auto& viewports = Window::GetInstance().GetViewports();
  const auto aspectOf = [&viewports](const std::string& viewportName) {
    const auto found = viewports.find(viewportName);
    // A viewport that is missing or has no height gives 0, which avoids a division by zero; the
    // callers skip 0 and the camera keeps its last projection. For example, 1280 by 720 gives
    // about 1.78.
    if (found == viewports.end() || found->second.height == 0) return 0.0f;
    return static_cast<float>(found->second.width) / static_cast<float>(found->second.height);
  };
  if (m_inMenus) {
    const float aspect = aspectOf("Player0");
    if (m_numPlayers <= 1 && m_cameras[0] && aspect > 0.0f) m_cameras[0]->SetProjection(aspect);
    return;
  }
  for (const auto& [playerName, record] : m_players) {
    const float aspect = aspectOf(playerName);
    if (!(aspect > 0.0f)) continue;
    if (record.m_followCamera) record.m_followCamera->SetProjection(aspect);
    if (record.m_cinematicCamera) record.m_cinematicCamera->SetProjection(aspect);
  }
}

// Rebuilds the whole published list, in name order, from the current records. The values are a
// snapshot: a change to a record or to a frigate's torpedo state shows up there only after another
// call.
void GameManager::PublishPlayers() const {
  MatchPlayers& published = MatchPlayers::Current();
  published.localGame = m_localGame;
  published.localPlayerName = MatchRecords::LocalPlayerName();
  published.players.clear();
  for (const auto& [playerName, record] : m_players) {
    MatchPlayer player;
    player.name = playerName;
    player.index = static_cast<unsigned int>(record.m_index);
    player.ship = record.m_boat;
    const Frigate* frigate = record.m_boat ? record.m_boat->GetComponent<Frigate>() : nullptr;
    player.shipIsFrigate = frigate != nullptr;
    // Needs both the flag and the object, so a run whose torpedo is already gone is not published
    // as running.
    player.ownTorpedoRunning = frigate && frigate->m_torpedoRunning && frigate->m_torpedo;
    player.followCamera = record.m_followCamera;
    player.cinematicCamera = record.m_cinematicCamera;
    published.players.push_back(std::move(player));
  }
}

// The height is read after the points and then replaced the y of each one, so the y values in the
// file have no effect. The member starts at 0, so if no height has been loaded and the key is
// missing, points built with y = 15 end at 0.
void GameManager::LoadLayout(nlohmann::json& topLevel) {
  ForEachLayoutVector(*this, [&](const std::string& key, glm::vec3& vector) { ReadVec3(MemberOrNull(topLevel, key), vector); });
  ReadFloat(MemberOrNull(topLevel, kChaliceHeightKey), m_genericChaliceHeight);
  for (glm::vec3& point : m_chaliceLayout2) point.y = m_genericChaliceHeight;
  for (glm::vec3& point : m_chaliceLayout3) point.y = m_genericChaliceHeight;
  for (glm::vec3& point : m_chaliceLayout4) point.y = m_genericChaliceHeight;
}

// Sets only its own keys and leaves the rest of the top-level object as it is. The y written for a
// chalice point is replaced at the next load by the common height.
void GameManager::SaveLayout(nlohmann::json& topLevel) const {
  ForEachLayoutVector(*this, [&](const std::string& key, const glm::vec3& vector) { WriteVec3(topLevel[key], vector); });
  topLevel[kChaliceHeightKey] = static_cast<double>(m_genericChaliceHeight);
}

const std::array<const char*, 5> GameManager::kShipTypeArchetypes = {
    "data/archetypes/PhantomGalleon.json", "data/archetypes/Frigate.json", "data/archetypes/Galleon.json",
    "data/archetypes/Trirreme.json", "data/archetypes/Junk.json"};

// Compares whole names, so "Player2" gives 2, while "Player4" and "Player02" both give -1.
int GameManager::PlayerIndexOf(const std::string& playerName) {
  for (int index = 0; index < kMaxPlayers; ++index)
    if (playerName == "Player" + std::to_string(index)) return index;
  return -1;
}

// The players are cleared before the ship type is checked, so an invalid type leaves the match
// without records.
void GameManager::SetupOwnNetworkShip(int ownIndex, int shipType) {
  ClearPlayers();
  if (shipType < 0 || shipType >= static_cast<int>(kShipTypeArchetypes.size())) {
    Log::CoreError("Network match: ship type " + std::to_string(shipType) + " is not one of 0 to 4; no ship is made");
    return;
  }
  const std::string playerName = "Player" + std::to_string(ownIndex);
  PlayerInfo record;
  record.m_boatArchetype = kShipTypeArchetypes[static_cast<size_t>(shipType)];
  record.m_chaliceCount = 1;
  // The record's index is 0 whatever ownIndex is, while the spawn pose follows the name: ownIndex
  // 2 makes "Player2" with index 0 at the third spawn position.
  record.m_index = 0;
  // Must come before SetupNetworkPlayer, which would otherwise add an empty record with no ship
  // archetype to build from.
  SetPlayer(playerName, record);
  Window::GetInstance().SetSingleViewport(playerName);
  SetupNetworkPlayer(playerName, ownIndex);
  // SetPlayer stored a copy, so the ship is in the map's record and not in the local one.
  const PlayerInfo* made = FindPlayer(playerName);
  if (BoatStats* stats = made && made->m_boat ? made->m_boat->GetComponent<BoatStats>() : nullptr)
    stats->SetChaliceCount(1);
}

void GameManager::SetupLocalMatch() {
  if (!m_localGame) return;
  if (!FirstSpace()) {
    Log::CoreWarn("Match set-up: the scene has no Space; no ships and no chalices are made");
    return;
  }
  // The number of stored records decides the layout, not m_numPlayers, so all players must be set
  // before this call.
  MakeArenaChalices(m_players.size());
  for (auto& [playerName, record] : m_players) {
    if (!MakeShip(playerName, record)) continue;
    MakePlayerCameras(record);
  }
  PublishPlayers();
}

void GameManager::SetupNetworkPlayer(const std::string& playerName, int localPlayerIndex) {
  if (m_localGame || !FirstSpace()) return;
  PlayerInfo& record = m_players[playerName];
  if (!MakeShip(playerName, record)) return;
  const int index = PlayerIndexOf(playerName);
  // The test for a valid index keeps a name outside "Player0" to "Player3", whose index is -1,
  // from matching a localPlayerIndex of -1.
  if (index >= 0 && index == localPlayerIndex) MakePlayerCameras(record);
  PublishPlayers();
}

// In each case N is the number of arena points plus one per player: two players give 3 + 2 = 5,
// four give 5 + 4 = 9. With no players or more than four, N keeps its old value and no chalice is
// made.
void GameManager::MakeArenaChalices(size_t playerCount) {
  std::vector<glm::vec3> points;
  switch (playerCount) {
    case 1:
      // The layout has no points for one player; two of the two-player points make the match winnable.
      m_totalChalices = 3;
      points.assign(m_chaliceLayout2.begin(), m_chaliceLayout2.begin() + 2);
      break;
    case 2:
      m_totalChalices = 5;
      points.assign(m_chaliceLayout2.begin(), m_chaliceLayout2.end());
      break;
    case 3:
      m_totalChalices = 7;
      points.assign(m_chaliceLayout3.begin(), m_chaliceLayout3.end());
      break;
    case 4:
      m_totalChalices = 9;
      points.assign(m_chaliceLayout4.begin(), m_chaliceLayout4.end());
      break;
    default:
      return;
  }
  SpawnArenaChalices(points);
}

void GameManager::SpawnArenaChalices(const std::vector<glm::vec3>& points) {
  Space* space = FirstSpace();
  if (!space) return;
  // Names count from 1, points from 0 and ids from 5: the first point gets "Chalice1" with id 5,
  // the third "Chalice3" with id 7.
  for (size_t k = 1; k <= points.size(); ++k) {
    GameObject* chalice = space->CreateObject(kChaliceArchetype);
    chalice->name = "Chalice" + std::to_string(k);
    PlaceAt(*chalice, points[k - 1]);
    Chalice* chaliceComp = chalice->GetComponent<Chalice>();
    if (chaliceComp)
      chaliceComp->m_id = kFirstArenaChaliceId - 1 + static_cast<int>(k);
    else
      Log::CoreError(std::string(kChaliceArchetype) + ": no Chalice component; \"" + chalice->name +
                     "\" cannot be taken");
  }
}

// Builds the ship first and places it last. A missing Transform or a name without an index leaves
// it unplaced, yet it is still returned, so the callers go on and can give it cameras.
GameObject* GameManager::MakeShip(const std::string& playerName, PlayerInfo& record) {
  Space* space = FirstSpace();
  if (!space) return nullptr;
  GameObject* ship = space->CreateObject(record.m_boatArchetype);
  record.m_boat = ship;
  ship->name = playerName;
  if (Model* model = ship->GetComponent<Model>()) {
    const RenderEntry* entry = Renderer::GetInstance().FindEntry(model);
    model->SetMesh(model->MeshPath(), entry ? entry->settings : RenderSettings{});
  }
  GameObject* arrow = space->CreateObject(kFollowArrowArchetype);
  // The arrow is tied to its ship by name, so the name set here must stay equal to the one given
  // to the ship above.
  if (FollowAnObject* follow = arrow->GetComponent<FollowAnObject>())
    follow->m_targetName = playerName;
  else
    Log::CoreError(std::string(kFollowArrowArchetype) + ": no FollowAnObject component; the arrow of \"" +
                   playerName + "\" stays where it is");

  const int index = PlayerIndexOf(playerName);
  // Returns before the index is used, since -1 cast to size_t would lie far outside the spawn
  // arrays.
  if (index < 0) return ship;
  Transform* transform = ship->GetComponent<Transform>();
  if (!transform) {
    Log::CoreError(record.m_boatArchetype + ": no Transform; \"" + playerName + "\" is not placed");
    return ship;
  }
  const glm::vec3 position = m_playerPositions[static_cast<size_t>(index)];
  const glm::vec3 rotation = m_playerRotations[static_cast<size_t>(index)];
  PlaceAt(*ship, position);
  transform->SetRotation(rotation);
  // The ship's stats get the same pose it was just placed at, so the start point stays known after
  // the ship has moved.
  if (BoatStats* stats = ship->GetComponent<BoatStats>()) {
    stats->m_spawnPosition = position;
    stats->m_spawnRotation = rotation;
  }
  return ship;
}

void GameManager::MakePlayerCameras(PlayerInfo& record) {
  Renderer& renderer = Renderer::GetInstance();
  auto follow = std::make_shared<SphericalCamera>();
  renderer.cameras.push_back(follow);
  auto cinematic = std::make_shared<CinematicCamera>();
  renderer.cameras.push_back(cinematic);
  // A record made again keeps no cameras of the last match in the Renderer's list.
  RemovePlayerCameras(record);
  // Assigned only after the removal above, which reads the old cameras from the record; the other
  // way round it would take the two new ones out of the Renderer's list.
  record.m_followCamera = follow;
  record.m_cinematicCamera = cinematic;
  // The follow camera's projection comes from the viewport of the player it belongs to.
  PublishPlayers();
  // Without a ship or its Transform the cameras still exist, but the follow camera gets no target
  // here.
  if (record.m_boat && record.m_boat->GetComponent<Transform>())
    follow->SetTarget(*record.m_boat, kFollowDistance, kFollowYaw);
}
