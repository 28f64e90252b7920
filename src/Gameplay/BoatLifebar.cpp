/*
 * Gives a ship two child objects as its life bar: a red one of nearly constant length and a green
 * one whose length follows the displayed health. Initialize finds or builds the bars and keeps
 * pointers to their transforms and billboards, which UpdateBars then rescales. In a network match
 * the local player's ship also queues its health as a record while it is alive.
 */
#include "Gameplay/BoatLifebar.h"

#include <string>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Core/Log.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/MatchRecords.h"
#include "Graphics/Billboard.h"
#include "Model/Model.h"

namespace {
const char* const kMaxBarName = "LifeBarMax";
const char* const kCurrentBarName = "LifeBarCurrent";
const char* const kBarMesh = "data/meshes/cube_not_centered.obj";
const char* const kParentingMarker = "IAmOkayWithParenting";

// Looks at direct children only; the first match wins.
GameObject* ChildNamed(const GameObject& parent, const std::string& childName) {
  for (GameObject* child : parent.children)
    if (child->name == childName) return child;
  return nullptr;
}

template <typename T>
T* CreateComponent(const std::string& typeName) {
  // The cast gives null when the factory's product is not a T.
  return dynamic_cast<T*>(Factory::GetInstance().Create(typeName));
}
}  // namespace

// Reads m_barOffset and m_barLength, so Initialize has to set the offset before it calls this.
GameObject* BoatLifebar::BuildBar(const char* barName, const glm::vec4& colour) {
  Factory& factory = Factory::GetInstance();
  auto* bar = dynamic_cast<GameObject*>(factory.Create("GameObject"));
  bar->name = barName;
  auto* transform = CreateComponent<Transform>("Transform");
  transform->position = m_barOffset;
  bar->AddComponent(transform);
  auto* model = CreateComponent<Model>("Model");
  bar->AddComponent(model);
  RenderSettings settings;
  settings.shaderName = "simple";
  settings.faceRenderMode = 0x0408;
  settings.triangleRenderOrder = 0x0901;
  settings.fillmode = 0x1B02;
  settings.colour = colour;
  model->SetMesh(kBarMesh, settings);
  // Without the marker the bars would stand at their offset from the origin instead of above the ship.
  if (factory.FindCreator(kParentingMarker))
    bar->AddComponent(dynamic_cast<IComp*>(factory.Create(kParentingMarker)));
  else
    Log::CoreWarn("No \"" + std::string(kParentingMarker) + "\" type: life bar of \"" + owner->name +
                  "\" is drawn without its ship's position");
  auto* billboard = CreateComponent<Billboard>("Billboard");
  billboard->SetScale({m_barLength, 1.0f, 1.0f});
  bar->AddComponent(billboard);
  billboard->Initialize();
  // Attached last, once the bar has all its components.
  owner->AddChild(bar);
  return bar;
}

void BoatLifebar::Initialize() {
  if (!owner) return;
  // Bars already among the children are reused, so a second Initialize adds no duplicates.
  GameObject* maxBar = ChildNamed(*owner, kMaxBarName);
  GameObject* currentBar = ChildNamed(*owner, kCurrentBarName);
  m_barOffset = glm::vec3(0.0f, m_barHeight, 0.0f);
  if (!maxBar) maxBar = BuildBar(kMaxBarName, {1.0f, 0.0f, 0.0f, 1.0f});
  if (!currentBar) currentBar = BuildBar(kCurrentBarName, {0.0f, 1.0f, 0.0f, 1.0f});
  m_maxTransform = maxBar->GetComponent<Transform>();
  m_currentTransform = currentBar->GetComponent<Transform>();
  // Reused bars get their offset here; only newly built ones took it in BuildBar.
  if (m_maxTransform) m_maxTransform->position = m_barOffset;
  if (m_currentTransform) m_currentTransform->position = m_barOffset;
  m_maxBillboard = maxBar->GetComponent<Billboard>();
  m_currentBillboard = currentBar->GetComponent<Billboard>();
}

void BoatLifebar::Update() { UpdateBars(); }

void BoatLifebar::UpdateBars() {
  const BoatStats* stats = owner ? owner->GetComponent<BoatStats>() : nullptr;
  // A dead ship, or one without stats, counts as health 0 of 0, which shrinks the green bar to
  // length 0.
  const bool alive = stats && stats->m_alive;
  const float maxHealth = alive ? stats->m_maxHealth : 0.0f;
  const float displayed = alive ? stats->m_displayedHealth : 0.0f;
  // Only this machine's own ship reports: a mirrored ship's health is its own machine's to tell.
  if (alive && !GameManager::GetInstance().m_localGame && owner->name == MatchRecords::LocalPlayerName())
    MatchRecords::QueueHealth(maxHealth, displayed);
  // The red bar is 0.1 shorter and a tenth as deep in z, so at full health the green one is larger
  // on both axes.
  if (m_maxBillboard) m_maxBillboard->SetScale({m_barLength - 0.1f, m_maxBillboard->Scale.y, 0.5f});
  if (m_currentBillboard) {
    // With m_barLength 20, health 50 of 200 gives 5. The ratio is not clamped, and the test keeps
    // a maximum of 0 out of the division.
    const float length = maxHealth != 0.0f ? displayed * m_barLength / maxHealth : 0.0f;
    m_currentBillboard->SetScale({length, m_currentBillboard->Scale.y, 5.0f});
  }
}
