/*
 * Builds a ship's on-screen display from ordinary game objects, lays them out in viewport pixels
 * and draws them over the finished scene. Initialize makes the elements under indexed names, and
 * those names link the later steps: Update places elements by name, and the List methods choose
 * which names to draw, with which shader and colour. Static rule functions turn ship state into
 * placements, fills and colours. Update has to run before DrawAll, because it sets the positions
 * and the projection that drawing uses. DrawAll walks a shared list that the constructor and
 * destructor maintain.
 */
#include "Gameplay/Level/HUDOwner.h"

#include <GL/glew.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Core/FrameTimer.h"
#include "Gameplay/BarrelShooting.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/FastShip.h"
#include "Gameplay/Frigate.h"
#include "Gameplay/Galleon.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/Junk.h"
#include "Gameplay/PhantomGalleon.h"
#include "Graphics/Camera.h"
#include "Graphics/Renderer.h"
#include "Graphics/Shader.h"
#include "Graphics/Window.h"
#include "Model/Mesh.h"
#include "Model/Model.h"
#include "Network/NetworkManager.h"

namespace {
const char* const kChaliceMesh = "data/meshes/KV_MR_Chalice.obj";
const char* const kCubeMesh = "data/meshes/cube.obj";
const char* const kBackgroundMesh = "data/meshes/hud_background.obj";
const char* const kArrowMesh = "data/meshes/flecha.obj";

// The colours the List methods hand to the draw. They go out per element as "uniform_color", so
// for the life bar, the cooldown bars and the arrows they take the place of the colour held in the
// RenderSettings.
const glm::vec4 kDarkRed{0.588f, 0.157f, 0.0f, 1.0f};
const glm::vec4 kYellow{1.0f, 0.898f, 0.149f, 1.0f};
const glm::vec4 kOrange{0.794f, 0.528f, 0.075f, 1.0f};
const glm::vec4 kGreen{0.047f, 0.588f, 0.0f, 1.0f};

RenderSettings Settings(const char* shaderName, const glm::vec4& colour) {
  RenderSettings settings;
  settings.shaderName = shaderName;
  settings.faceRenderMode = GL_FRONT_AND_BACK;
  settings.triangleRenderOrder = GL_CCW;
  settings.fillmode = GL_FILL;
  settings.colour = colour;
  return settings;
}

// Builds the key of a numbered element, such as "skill" and 1 giving "skill1". Creation, layout
// and drawing must use the same prefix, since an unknown name is passed over silently.
std::string Indexed(const char* prefix, int index) { return prefix + std::to_string(index); }

// Elapsed against full for a recharge that counts down the time still to run.
HUDOwner::Cooldown CountingDown(float full, float stillToRun) { return {full, full - stillToRun, stillToRun <= 0.0f}; }
// Ready once the timer reaches the full time: full 8 with elapsed 6 is not ready, elapsed 8 is.
// The counting-down form gives the same shape, so full 10 with 4 still to run becomes elapsed 6.
HUDOwner::Cooldown CountingUp(float full, float elapsed) { return {full, elapsed, elapsed >= full}; }
}  // namespace

std::vector<HUDOwner*>& HUDOwner::List() {
  // Allocated once and not freed, so a display destroyed during program exit can still take itself
  // off the list.
  static auto* owners = new std::vector<HUDOwner*>();  // read until the very end
  return *owners;
}

const std::vector<HUDOwner*>& HUDOwner::GetAll() { return List(); }

// Only prepares settings and registers the object. The owner is first needed in Initialize, which
// picks the skill icons from it.
HUDOwner::HUDOwner()
    : m_chaliceSettings(Settings("texture", {0.0f, 0.0f, 0.0f, 1.0f})),
      m_lifeBarSettings(Settings("simple", {1.0f, 0.0f, 0.0f, 1.0f})),
      m_backgroundSettings(Settings("texture", {0.0f, 0.0f, 0.0f, 1.0f})),
      m_skillSettings(Settings("texture", {0.0f, 0.0f, 0.0f, 1.0f})),
      m_cooldownSettings(Settings("simple", {0.5f, 0.5f, 0.5f, 1.0f})),
      m_arrowSettings(Settings("simple", {0.0f, 0.0f, 0.0f, 1.0f})) {
  std::vector<HUDOwner*>& owners = List();
  if (std::find(owners.begin(), owners.end(), this) == owners.end()) owners.push_back(this);
}

// The element objects are held here by raw pointer, so they must be given back to the Factory
// here. Erasing from the list, rather than swapping with the last entry, keeps the others in
// construction order.
HUDOwner::~HUDOwner() {
  for (auto& [name, element] : m_elements)
    if (element) Factory::GetInstance().Destroy(element);
  std::vector<HUDOwner*>& owners = List();
  const auto found = std::find(owners.begin(), owners.end(), this);
  if (found != owners.end()) owners.erase(found);
}

// Assembles a GameObject with a Transform and a Model and files it under its name. The new element
// is complete before the old one of that name is destroyed, so the map entry goes straight from
// one to the other.
void HUDOwner::MakeElement(const std::string& name, const std::string& mesh, const RenderSettings& settings,
                           const glm::vec3& rotation) {
  Factory& factory = Factory::GetInstance();
  auto* element = dynamic_cast<GameObject*>(factory.Create("GameObject"));
  element->name = name;
  auto* transform = dynamic_cast<Transform*>(factory.Create("Transform"));
  element->AddComponent(transform);
  transform->SetRotation(rotation);
  auto* model = dynamic_cast<Model*>(factory.Create("Model"));
  element->AddComponent(model);
  model->SetMesh(mesh, settings);
  model->attachedToMainCamera = true;
  // An element made again (a second Initialize) replaces the old one.
  GameObject*& slot = m_elements[name];
  if (slot) factory.Destroy(slot);
  slot = element;
}

void HUDOwner::Initialize() {
  for (int i = 0; i < kChaliceIcons; ++i) MakeElement(Indexed("chalice", i), kChaliceMesh, m_chaliceSettings);
  MakeElement("lifeBarMax", kCubeMesh, m_lifeBarSettings);
  MakeElement("lifeBarCurrent", kCubeMesh, m_lifeBarSettings);
  MakeElement("lifeBarBackground", kBackgroundMesh, m_backgroundSettings, {0.0f, 90.0f, 0.0f});
  // Needs the owner and its ship-type component to be in place already; otherwise the list is
  // empty and only chalices and life bar are made. A non-empty list holds exactly kSkills entries,
  // which the indexing below relies on.
  const std::vector<std::string> skillMeshes = owner ? SkillIconMeshes(*owner) : std::vector<std::string>{};
  // A ship of none of the five types has no skills, cooldowns or gear arrows.
  if (skillMeshes.empty()) return;
  for (int i = 0; i < kSkills; ++i) MakeElement(Indexed("skill", i), skillMeshes[static_cast<size_t>(i)], m_skillSettings);
  for (int i = 0; i < kSkills; ++i) MakeElement(Indexed("cooldownBar", i), kCubeMesh, m_cooldownSettings);
  for (int i = 0; i < kSpeedArrows; ++i)
    MakeElement(Indexed("speed", i), kArrowMesh, m_arrowSettings, {90.0f, 0.0f, 0.0f});
}

void HUDOwner::Edit() {
  ImGui::Text("Elements: %d", static_cast<int>(m_elements.size()));
  ImGui::Text("Clock: %.2f s", static_cast<double>(m_clock));
}

// Uses find rather than operator[], so asking for a missing name does not add an empty entry to
// the map.
GameObject* HUDOwner::FindElement(const std::string& name) const {
  const auto found = m_elements.find(name);
  return found == m_elements.end() ? nullptr : found->second;
}

// --- Rules ---------------------------------------------------------------------------------------------------

HUDOwner::ChaliceIcon HUDOwner::ClassifyChaliceIcon(int index, int held, std::int64_t deaths, int threshold) {
  // A negative index must be turned away first, as it would otherwise pass the test against held
  // below.
  if (index < 0) return ChaliceIcon::Untouched;
  if (index < held) {
    // The last min(D + 1, C) held chalices go at the next sinking.
    const std::int64_t dropped = deaths >= held ? held : std::max<std::int64_t>(deaths, 0) + 1;
    // With held 3, deaths 1 and threshold 5, dropped is 2: icon 0 is Still, 1 and 2 are Pulsing, 3
    // and 4 are Empty and 5 is Untouched. Deaths at or above held drop everything, and testing
    // that before adding 1 keeps the largest count from overflowing.
    return index >= held - dropped ? ChaliceIcon::Pulsing : ChaliceIcon::Still;
  }
  return index < threshold ? ChaliceIcon::Empty : ChaliceIcon::Untouched;
}

HUDOwner::Placement HUDOwner::ChaliceIconPlacement(int index, float w, float h, bool pulsing, float clock) {
  // Sizes scale with the viewport width alone, so icons keep their shape in a split screen. At w
  // 1920 the size is 20, icon 0 is centred 48 pixels from the left edge and the next ones follow
  // every 80 pixels.
  float size = 0.010416667f * w;
  // Swings the size by an eighth either way, 17.5 to 22.5 for a size of 20, with a period of about
  // 1.57 seconds.
  if (pulsing) size *= 1.0f + 0.125f * std::sin(4.0f * clock);
  return {{0.020833334f * w * (2.0f * static_cast<float>(index) + 1.2f) - w / 2.0f, 0.052083336f * w - h / 2.0f,
           -1000.0f},
          {size, size, 1.0f}};
}

// Its z of -2000 puts it behind the bars at -1000. Initialize turns this mesh 90 degrees about y,
// which is why the pixel size sits in the y and z scales and x stays 1.
HUDOwner::Placement HUDOwner::LifeBarBackgroundPlacement(float w, float h) {
  return {{-0.23958334f * w, 0.041666668f * w - h / 2.0f, -2000.0f}, {1.0f, 0.0010416667f * w, 0.0026041665f * w}};
}

// Uses the same centre as a current bar at ratio 1: at w 1920 the length is 500 and x is 525 - 960
// = -435. The two therefore overlap fully at full health, and the maximum bar shows where health
// is lost.
HUDOwner::Placement HUDOwner::LifeBarMaxPlacement(float w, float h) {
  const float length = 0.26041666f * w;
  // A little smaller and shallower than a full current bar, which therefore lies in front of it.
  return {{1.05f * length - w / 2.0f, 0.0125f * w - h / 2.0f, -1000.0f},
          {length - 0.1f, 0.0052083334f * w - 0.1f, 0.9f}};
}

// The centre shifts along with the length so that the bar shrinks towards the left. At w 1920 and
// ratio 0.5 the length is 250 and x is 262.5 - 960 = -697.5; at ratio 0 the x scale is zero.
HUDOwner::Placement HUDOwner::LifeBarCurrentPlacement(float ratio, float w, float h) {
  const float length = 0.26041666f * w;
  return {{ratio * 1.05f * length - w / 2.0f, 0.0125f * w - h / 2.0f, -1000.0f},
          {ratio * length, 0.0052083334f * w, 1.0f}};
}

// At w 1920 the icons sit at x -280.8 and -148.8, 132 pixels apart. The x formula has to match
// CooldownBarPlacement, because the bar appears in the icon's place.
HUDOwner::Placement HUDOwner::SkillIconPlacement(int index, float w, float h) {
  return {{0.06875f * w * (static_cast<float>(index) + 0.6f) - 0.1875f * w, 0.053125f * w - h / 2.0f, -1000.0f},
          {0.03125f * w, 0.03125f * w, 1.0f}};
}

// As the bar fills, its centre rises by as much as its y scale grows. At w 1920 that scale is 48 *
// fill and the centre is 54 + 48 * fill above the viewport's bottom edge: 54 when empty, 78 at
// half, 102 when full.
HUDOwner::Placement HUDOwner::CooldownBarPlacement(int index, float fill, float w, float h) {
  return {{0.06875f * w * (static_cast<float>(index) + 0.6f) - 0.1875f * w,
           0.044444446f * w * (fill + 1.125f) * 0.5625f - h / 2.0f, -1000.0f},
          {0.0078125f * w, 0.025f * w * fill, 1.0f}};
}

HUDOwner::Placement HUDOwner::SpeedArrowPlacement(int index, float w, float h) {
  // Arrows stack upwards, 18.75 pixels apart at w 1920. Each has a z one greater than the arrow
  // below it, so it lies nearer the viewer and wins where they overlap.
  const float i = static_cast<float>(index);
  return {{-0.001953125f * w, 0.009765625f * w * i + 0.0390625f * w - h / 2.0f, i - 1000.0f},
          {0.0015625f * w, 1.0f, 0.0015625f * w}};
}

float HUDOwner::HealthRatio(const GameObject& ship) {
  const BoatStats* stats = ship.GetComponent<BoatStats>();
  // The negated comparison also catches a NaN maximum, so the division below always has a positive
  // divisor.
  if (!stats || !stats->m_alive || !(stats->m_maxHealth > 0.0f)) return 0.0f;
  return std::clamp(stats->m_displayedHealth / stats->m_maxHealth, 0.0f, 1.0f);
}

// The type components are tried in a fixed order and the first match decides. Entry 0 and entry 1
// must describe the same weapons as the two meshes from SkillIconMeshes, since both are indexed by
// the same skill number.
std::optional<std::array<HUDOwner::Cooldown, HUDOwner::kSkills>> HUDOwner::Cooldowns(const GameObject& ship) {
  using Pair = std::array<Cooldown, kSkills>;
  if (const Galleon* galleon = ship.GetComponent<Galleon>())
    return Pair{CountingUp(galleon->m_broadsideCooldown, galleon->m_broadsideTimer),
                CountingUp(galleon->m_mortarCooldown, galleon->m_mortarTimer)};
  if (const FastShip* trireme = ship.GetComponent<FastShip>()) {
    // Stands in when the ship has no BarrelShooting component: never ready, so an empty bar is
    // shown instead of the icon.
    Cooldown barrel{1.0f, 0.0f, false};
    if (const BarrelShooting* barrels = ship.GetComponent<BarrelShooting>())
      barrel = {barrels->m_cooldown, barrels->m_timer, barrels->m_ready};
    // The dash is measured by its charge rather than by a timer, but reads the same way: usable
    // once the charge reaches its maximum.
    return Pair{barrel, CountingUp(trireme->m_dashChargeMaximum, trireme->m_dashCharge)};
  }
  if (const Frigate* frigate = ship.GetComponent<Frigate>())
    return Pair{CountingUp(frigate->m_turretCooldown, frigate->m_turretTimer),
                CountingUp(frigate->m_torpedoCooldown, frigate->m_torpedoCooldownTimer)};
  if (const PhantomGalleon* phantom = ship.GetComponent<PhantomGalleon>())
    return Pair{CountingUp(phantom->m_broadsideCooldown, phantom->m_broadsideTimer),
                CountingDown(phantom->m_diveCooldown, phantom->m_diveCooldownTimer)};
  if (const Junk* junk = ship.GetComponent<Junk>())
    return Pair{CountingUp(junk->m_volleyCooldown, junk->m_volleyTimer),
                CountingDown(junk->m_flameCooldown, junk->m_flameCooldownTimer)};
  return std::nullopt;
}

// Full 10 with elapsed 4 gives 0.4. An elapsed value past the full time gives 1 and a negative one
// gives 0, so the bar never outgrows its slot or turns over.
float HUDOwner::Fill(const Cooldown& cooldown) {
  if (!(cooldown.full > 0.0f)) return 1.0f;
  return std::clamp(std::min(cooldown.full, cooldown.elapsed) / cooldown.full, 0.0f, 1.0f);
}

glm::vec4 HUDOwner::CooldownColour(const Cooldown& cooldown) {
  // Not clamped, as only the two thresholds matter: a negative share is dark red and one above 1
  // is green. Full 10 with elapsed 4 gives 0.4, which is yellow.
  const float p = cooldown.full > 0.0f ? cooldown.elapsed / cooldown.full : 1.0f;
  if (p < 0.33f) return kDarkRed;
  if (p < 0.67f) return kYellow;
  return kGreen;
}

// Returns the icons in the weapon order of Cooldowns and tests the types in the same order, so
// icon and recharge stay paired. A new ship type has to be added to both functions.
std::vector<std::string> HUDOwner::SkillIconMeshes(const GameObject& ship) {
  if (ship.GetComponent<Galleon>()) return {"data/meshes/CannonShotHUD.obj", "data/meshes/MortarShotHUD.obj"};
  if (ship.GetComponent<FastShip>()) return {"data/meshes/TrirremeBarrelHUD.obj", "data/meshes/TrirremeDashHUD.obj"};
  if (ship.GetComponent<Frigate>()) return {"data/meshes/FrigateShotHUD.obj", "data/meshes/FrigateTorpedoHUD.obj"};
  if (ship.GetComponent<PhantomGalleon>()) return {"data/meshes/CannonShotHUD.obj", "data/meshes/PhantomDiveHUD.obj"};
  if (ship.GetComponent<Junk>()) return {"data/meshes/JunkFireworkHUD.obj", "data/meshes/JunkFlamethrower.obj"};
  return {};
}

glm::vec4 HUDOwner::SpeedArrowColour(int index) {
  const glm::vec4 colours[kSpeedArrows] = {kYellow, kOrange, kDarkRed};
  // Clamping keeps the array access in range for any index: -1 gives the first colour and 7 the
  // last.
  return colours[std::clamp(index, 0, kSpeedArrows - 1)];
}

glm::mat4 HUDOwner::Projection(float w, float h) {
  // The view looks down negative z, so elements need a z between 0 and -1000000 to be seen, and a
  // greater z is nearer. At w 1920, x runs from -960 to 960.
  return glm::ortho(-w / 2.0f, w / 2.0f, -h / 2.0f, h / 2.0f, 0.0f, 1000000.0f);
}

// --- Layout --------------------------------------------------------------------------------------------------

int HUDOwner::HeldChalices() const {
  // Players are looked up by the ship's object name, which is also the key of its viewport.
  // Without an owner or a record the count is 0, so every slot up to the winning number shows as
  // empty.
  const PlayerInfo* record = owner ? GameManager::GetInstance().FindPlayer(owner->name) : nullptr;
  return record ? record->m_chaliceCount : 0;
}

std::int64_t HUDOwner::Deaths() const {
  const BoatStats* stats = owner ? owner->GetComponent<BoatStats>() : nullptr;
  // The counter is capped before the cast because a larger unsigned value would turn negative as a
  // signed one.
  return stats ? static_cast<std::int64_t>(std::min<std::uint64_t>(stats->m_deaths, INT64_MAX)) : 0;
}

int HUDOwner::Gear() const {
  const BoatMovement* movement = owner ? owner->GetComponent<BoatMovement>() : nullptr;
  // The result is used as the number of arrows to list, so it has to stay within 0 to
  // kSpeedArrows. A negative gear shows none.
  return movement ? std::clamp(movement->m_gear, 0, kSpeedArrows) : 0;
}

// The silent return matters for a ship without skills: the skill and arrow layout still runs for
// it every frame, on names that were never made.
void HUDOwner::Place(const std::string& name, const Placement& placement) {
  GameObject* element = FindElement(name);
  Transform* transform = element ? element->GetComponent<Transform>() : nullptr;
  if (!transform) return;
  transform->SetPosition(placement.position);
  transform->scale = placement.scale;
}

void HUDOwner::Update() {
  // Runs before the early returns, so the pulse clock keeps going while the layout is paused.
  m_clock += FrameTimer::GetInstance().dt();
  const GameManager& match = GameManager::GetInstance();
  if (!owner || match.m_cinematic || match.m_matchOver) return;
  const auto& viewports = Window::GetInstance().GetViewports();
  const auto viewport = viewports.find(owner->name);
  if (viewport == viewports.end()) return;
  const PlayerInfo* record = GameManager::GetInstance().FindPlayer(owner->name);
  if (!record || !record->m_followCamera) return;
  const float w = static_cast<float>(viewport->second.width);
  const float h = static_cast<float>(viewport->second.height);
  // Draw computes this again from the camera it is given. The projection on the next line is set
  // only here, and CoveredArea and DrawElement depend on it.
  m_cameraToWorld = glm::inverse(record->m_followCamera->view);
  m_projection = Projection(w, h);
  UpdateChaliceIcons(w, h);
  UpdateLifeBar(w, h);
  UpdateSkillIcon(w, h);
  UpdateSpeedArrow(w, h);
}

void HUDOwner::UpdateChaliceIcons(float w, float h) {
  const int held = HeldChalices();
  const std::int64_t deaths = Deaths();
  // Read on each layout, so a changed winning number alters the empty slots without making the
  // elements again.
  const int threshold = Chalice::WinningCount();
  for (int i = 0; i < kChaliceIcons; ++i) {
    const ChaliceIcon icon = ClassifyChaliceIcon(i, held, deaths, threshold);
    if (icon == ChaliceIcon::Untouched) continue;
    Place(Indexed("chalice", i), ChaliceIconPlacement(i, w, h, icon == ChaliceIcon::Pulsing, m_clock));
  }
}

void HUDOwner::UpdateLifeBar(float w, float h) {
  Place("lifeBarBackground", LifeBarBackgroundPlacement(w, h));
  Place("lifeBarMax", LifeBarMaxPlacement(w, h));
  Place("lifeBarCurrent", LifeBarCurrentPlacement(HealthRatio(*owner), w, h));
}

void HUDOwner::UpdateSkillIcon(float w, float h) {
  // Icons and bars are both placed whatever the recharge state. ListSkill picks one of the two at
  // draw time, and either must already be in position when a weapon becomes ready or is fired.
  for (int i = 0; i < kSkills; ++i) Place(Indexed("skill", i), SkillIconPlacement(i, w, h));
  UpdateCooldownBar(w, h);
}

void HUDOwner::UpdateCooldownBar(float w, float h) {
  const auto cooldowns = Cooldowns(*owner);
  if (!cooldowns) return;
  for (int i = 0; i < kSkills; ++i)
    Place(Indexed("cooldownBar", i), CooldownBarPlacement(i, Fill((*cooldowns)[static_cast<size_t>(i)]), w, h));
}

void HUDOwner::UpdateSpeedArrow(float w, float h) {
  for (int i = 0; i < kSpeedArrows; ++i) Place(Indexed("speed", i), SpeedArrowPlacement(i, w, h));
}

// --- Drawing -------------------------------------------------------------------------------------------------

void HUDOwner::DrawAll() {
  const GameManager& match = GameManager::GetInstance();
  // Outside the menus, a match counts as running when it is local or the network is active.
  if (match.m_inMenus || (!match.m_localGame && !NetworkManager::IsNetworkActive())) return;
  if (match.m_cinematic || match.m_matchOver) return;
  const auto& viewports = Window::GetInstance().GetViewports();
  // The HUD is drawn after the scene and over it: the depth under each display is cleared for it, culling is off.
  GLboolean cullFace = glIsEnabled(GL_CULL_FACE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  // Depth writes have to be on for the later glClear as well: OpenGL leaves the depth buffer
  // unchanged while the depth mask is off.
  glDepthMask(GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  for (HUDOwner* hud : List()) {
    if (!hud || !hud->owner) continue;
    // A ship without a record or camera here (another machine's ship) hides no other display.
    const PlayerInfo* record = GameManager::GetInstance().FindPlayer(hud->owner->name);
    if (!record || !record->m_followCamera) continue;
    const auto viewport = viewports.find(hud->owner->name);
    if (viewport == viewports.end()) continue;
    const Viewport& area = viewport->second;
    // Each display gets its owner's part of the window, so the centred projection lines up with
    // that player's view in a split screen.
    glViewport(area.x, area.y, static_cast<GLsizei>(area.width), static_cast<GLsizei>(area.height));
    hud->Draw(*record->m_followCamera, area);
  }
  // Culling is the only state put back. Depth testing, depth writes, fill mode and the last
  // viewport stay as this pass set them.
  if (cullFace) glEnable(GL_CULL_FACE);
}

void HUDOwner::Draw(const Camera& camera, const Viewport& area) {
  // The camera may have moved since the layout; the elements keep their pixels with its current view.
  m_cameraToWorld = glm::inverse(camera.view);
  // Only the depth under the display is cleared: a whole viewport's multisampled depth costs a software
  // renderer as much as drawing the sky.
  const Viewport covered = CoveredArea(area);
  if (covered.width == 0 || covered.height == 0) return;
  // glClear ignores the viewport but obeys the scissor box, so this test is what limits the clear
  // to the covered part. It is switched off again before drawing so that it does not cut later
  // passes.
  glEnable(GL_SCISSOR_TEST);
  glScissor(covered.x, covered.y, static_cast<GLsizei>(covered.width), static_cast<GLsizei>(covered.height));
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  for (const ElementDraw& item : ElementsToDraw()) DrawElement(item, camera);
}

// Projects the eight corners of each drawable element's mesh box to pixels and takes the rectangle
// around them all. It needs the same projection and transforms as DrawElement; otherwise scene
// depth could remain under part of an element and hide it.
Viewport HUDOwner::CoveredArea(const Viewport& area) const {
  const float w = static_cast<float>(area.width), h = static_cast<float>(area.height);
  // Starts inside out, with first at the far corner and last at zero, so the first point sets
  // both. If nothing is drawable they stay that way and the empty test below returns a zero-sized
  // box.
  glm::vec2 first(w, h), last(0.0f);
  for (const ElementDraw& item : ElementsToDraw()) {
    const Model* model = DrawableModel(item.name);
    if (!model) continue;  // not drawn either
    const std::optional<std::array<glm::vec3, 2>> box = model->MeshBox();
    if (!box) return area;
    // Drawn with "W2C" times "M2W" equal to the element's own model: it is placed in the camera's space.
    const glm::mat4 toClip = m_projection * FindElement(item.name)->GetComponent<Transform>()->GetModelMatrix();
    const glm::vec3& low = (*box)[0];
    const glm::vec3& high = (*box)[1];
    // Each bit of corner picks the low or high side on one axis: 5 is binary 101, giving high x,
    // low y, high z. All eight are needed because an element may be rotated.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 point(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z);
      const glm::vec4 clip = toClip * glm::vec4(point, 1.0f);
      // The orthographic projection gives w 1. Before the first layout the projection is all
      // zeros, so w is 0 and the whole area is returned instead of dividing by it.
      if (!(clip.w > 0.0f)) return area;
      // Maps clip range -1 to 1 onto pixels from the lower left: in a viewport 1920 wide, x -0.5
      // becomes 0.25 * 1920 = 480.
      const glm::vec2 pixels = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(w, h);
      first = glm::min(first, pixels - 1.0f);
      last = glm::max(last, pixels + 1.0f);
    }
  }
  // Rounds outwards, down here and up for last, so partly covered pixels are included, then keeps
  // the box within the viewport. The area's offset is added only in the returned box.
  first = glm::clamp(glm::floor(first), glm::vec2(0.0f), glm::vec2(w, h));
  last = glm::clamp(glm::ceil(last), glm::vec2(0.0f), glm::vec2(w, h));
  if (last.x <= first.x || last.y <= first.y) return Viewport(area.x, area.y, 0, 0);
  return Viewport(area.x + static_cast<int>(first.x), area.y + static_cast<int>(first.y),
                  static_cast<unsigned int>(last.x - first.x), static_cast<unsigned int>(last.y - first.y));
}

// Rebuilt from the ship's present state on each call. Draw uses it for the covered area and again
// for drawing, and nothing in between changes that state, so both see the same elements.
std::vector<HUDOwner::ElementDraw> HUDOwner::ElementsToDraw() const {
  std::vector<ElementDraw> list;
  ListChaliceIcons(list);
  ListLifeBar(list);
  ListSkill(list);
  ListSpeedArrow(list);
  return list;
}

// CoveredArea and DrawElement use the element and its Transform without checking them again once
// this returns a model, so the Transform test here must stay.
const Model* HUDOwner::DrawableModel(const std::string& name) const {
  const GameObject* element = FindElement(name);
  const Model* model = element ? element->GetComponent<Model>() : nullptr;
  const bool placed = element && element->GetComponent<Transform>();
  return model && model->mesh && !model->buffers.empty() && placed ? model : nullptr;
}

void HUDOwner::DrawElement(const ElementDraw& item, const Camera& camera) {
  const Model* model = DrawableModel(item.name);
  if (!model) return;
  const Transform* transform = FindElement(item.name)->GetComponent<Transform>();
  const Shader* shader = Renderer::GetInstance().GetShader(item.shaderName);
  if (!shader || !shader->IsValid()) return;
  shader->Use();
  m_elementModel = transform->GetModelMatrix();
  // The shader applies the view to this matrix, and the view cancels its own inverse. What remains
  // is the element's own model matrix, which keeps it fixed on screen however the camera moves.
  m_elementToWorld = m_cameraToWorld * m_elementModel;
  shader->SetUniform("W2C", camera.view);
  shader->SetUniform("C2P", m_projection);
  shader->SetUniform("M2W", m_elementToWorld);
  shader->SetUniform("uniform_color", item.colour);
  model->mesh->Draw(*shader, model->buffers);
  glUseProgram(0);
}

void HUDOwner::ListChaliceIcons(std::vector<ElementDraw>& list) const {
  const int held = HeldChalices();
  // Capped at the number of icons made. Held ones are drawn with their texture, and the rest up to
  // the winning number as plain shapes in the settings' black.
  const int threshold = std::min(Chalice::WinningCount(), kChaliceIcons);
  for (int i = 0; i < threshold; ++i)
    list.push_back({Indexed("chalice", i), i < held ? "texture" : "simple", m_chaliceSettings.colour});
}

void HUDOwner::ListLifeBar(std::vector<ElementDraw>& list) const {
  list.push_back({"lifeBarBackground", m_backgroundSettings.shaderName, m_backgroundSettings.colour});
  // The dark red maximum bar lies behind the green current one, so lost health appears as the red
  // part.
  list.push_back({"lifeBarMax", m_lifeBarSettings.shaderName, kDarkRed});
  list.push_back({"lifeBarCurrent", m_lifeBarSettings.shaderName, kGreen});
}

void HUDOwner::ListSkill(std::vector<ElementDraw>& list) const {
  const auto cooldowns = Cooldowns(*owner);
  for (int i = 0; i < kSkills; ++i) {
    // The default of full 1 and elapsed 0 serves a ship without cooldowns. It leads to bar names
    // that were not made for such a ship, which DrawElement then skips.
    const Cooldown cooldown = cooldowns ? (*cooldowns)[static_cast<size_t>(i)] : Cooldown{};
    if (cooldowns && cooldown.ready)
      list.push_back({Indexed("skill", i), m_skillSettings.shaderName, m_skillSettings.colour});
    else
      list.push_back({Indexed("cooldownBar", i), m_cooldownSettings.shaderName, CooldownColour(cooldown)});
  }
}

void HUDOwner::ListSpeedArrow(std::vector<ElementDraw>& list) const {
  const int gear = Gear();
  // Gear 2 lists arrows 0 and 1, in yellow and orange; gear 0 lists nothing.
  for (int i = 0; i < gear; ++i) list.push_back({Indexed("speed", i), m_arrowSettings.shaderName, SpeedArrowColour(i)});
}
