#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Composition/LogicComp.h"
#include "Graphics/RenderSettings.h"
#include "Graphics/Viewport.h"

class Camera;
class GameObject;
class Model;

// A player ship's head-up display in its player's viewport (named like the ship): the chalice icons against
// the winning number, a life bar, the two skill icons that give way to cooldown bars while a weapon
// recharges, and up to three gear arrows. Its element objects belong to no Space; they are laid out in pixels
// of the viewport every frame and drawn by the HUD pass DrawAll, after the scene, in front of it.
class HUDOwner : public LogicComp {
 public:
  // How a chalice icon shows.
  enum class ChaliceIcon {
    Still,      // a held chalice that stays at the next sinking
    Pulsing,    // a held chalice that the ship drops at its next sinking
    Empty,      // a slot still to fill before the win
    Untouched,  // beyond the held chalices and the winning number: neither laid out nor drawn
  };
  // Where an element sits (pixels from the viewport centre, z the eye-space depth) and its scale.
  struct Placement {
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
  };
  // One weapon's recharge: the full time, the elapsed value and whether the weapon can be used.
  struct Cooldown {
    float full = 1.0f;
    float elapsed = 0.0f;
    bool ready = false;
  };

  static constexpr int kChaliceIcons = 6;
  static constexpr int kSkills = 2;
  static constexpr int kSpeedArrows = 3;

  // The six settings, the matrices and the clock at zero; the owner joins the HUD list.
  HUDOwner();
  // Destroys the element objects and leaves the HUD list.
  ~HUDOwner() override;
  HUDOwner(const HUDOwner&) = delete;
  HUDOwner& operator=(const HUDOwner&) = delete;

  // Makes the element objects: chalice icons, life bar, and (for a ship of one of the five types) the skill
  // icons of its type, the cooldown bars and the gear arrows.
  void Initialize() override;
  // Read-only panel: the elements made and the clock.
  void Edit() override;
  // Advances the clock, then lays the elements out for the owner's viewport (not during a scripted sequence,
  // after the match or without a viewport, record or follow camera).
  void Update() override;
  // No keys.
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  // The HUD pass over every live owner, in construction order: nothing in menus or outside a match; an owner
  // without a record, follow camera or viewport is passed over and the others are still drawn.
  static void DrawAll();
  // Every live owner, in construction order.
  static const std::vector<HUDOwner*>& GetAll();

  // How icon index shows for held chalices, deaths and the winning number threshold (signed: any deaths).
  static ChaliceIcon ClassifyChaliceIcon(int index, int held, std::int64_t deaths, int threshold);
  // The layout of each element kind in a viewport of width w and height h.
  static Placement ChaliceIconPlacement(int index, float w, float h, bool pulsing, float clock);
  static Placement LifeBarBackgroundPlacement(float w, float h);
  static Placement LifeBarMaxPlacement(float w, float h);
  // ratio: the share of health shown, 0 to 1.
  static Placement LifeBarCurrentPlacement(float ratio, float w, float h);
  static Placement SkillIconPlacement(int index, float w, float h);
  // fill: the cooldown's share done, 0 to 1.
  static Placement CooldownBarPlacement(int index, float fill, float w, float h);
  static Placement SpeedArrowPlacement(int index, float w, float h);
  // The share of health shown: displayed over maximum health while alive, 0 when sunk, without a ship state or
  // without a positive maximum.
  static float HealthRatio(const GameObject& ship);
  // The cooldowns of the ship's two weapons by its ship type; none for a ship of none of the five types.
  static std::optional<std::array<Cooldown, kSkills>> Cooldowns(const GameObject& ship);
  // min(full, elapsed) / full, kept in [0, 1]; a full time of 0 or less counts as done.
  static float Fill(const Cooldown& cooldown);
  // The cooldown bar's colour for p = elapsed / full: dark red below 0.33, yellow below 0.67, then green.
  static glm::vec4 CooldownColour(const Cooldown& cooldown);
  // The skill icon meshes of the ship's type, empty for none of the five types.
  static std::vector<std::string> SkillIconMeshes(const GameObject& ship);
  // Colour of gear arrow index 0 to 2.
  static glm::vec4 SpeedArrowColour(int index);
  // The orthographic projection of a w by h viewport: one unit a pixel, origin at the centre, depth 0 to 1e6.
  static glm::mat4 Projection(float w, float h);

  // The element of that name, null when there is none.
  GameObject* FindElement(const std::string& name) const;
  // The part of area (window pixels) that holds every pixel the elements shown now can cover: a square
  // around each element's mesh, a pixel wider on each side; the whole area when an element's extent is not
  // known, an empty box when nothing is drawn.
  Viewport CoveredArea(const Viewport& area) const;

  std::unordered_map<std::string, GameObject*> m_elements;
  RenderSettings m_chaliceSettings;
  RenderSettings m_lifeBarSettings;
  RenderSettings m_backgroundSettings;
  RenderSettings m_skillSettings;
  RenderSettings m_cooldownSettings;
  RenderSettings m_arrowSettings;
  // The inverse of the follow camera's view.
  glm::mat4 m_cameraToWorld{0.0f};
  glm::mat4 m_elementModel{0.0f};
  glm::mat4 m_elementToWorld{0.0f};
  // "C2P" of every element.
  glm::mat4 m_projection{0.0f};
  // Seconds of frame time seen; drives the pulsing icons.
  float m_clock = 0.0f;

 private:
  // Makes one element with mesh and settings, turned by rotation (degrees) before its model is made.
  void MakeElement(const std::string& name, const std::string& mesh, const RenderSettings& settings,
                   const glm::vec3& rotation = glm::vec3(0.0f));
  // Sets an element's position and scale; nothing for a missing element.
  void Place(const std::string& name, const Placement& placement);
  void UpdateChaliceIcons(float w, float h);
  void UpdateLifeBar(float w, float h);
  void UpdateSkillIcon(float w, float h);
  void UpdateCooldownBar(float w, float h);
  void UpdateSpeedArrow(float w, float h);
  // One element as the pass draws it: the element's name, program and colour.
  struct ElementDraw {
    std::string name;
    std::string shaderName;
    glm::vec4 colour{0.0f};
  };
  // Draws the whole display with camera in area, the viewport already set, over whatever depth the scene
  // left: the depth under the elements is cleared first.
  void Draw(const Camera& camera, const Viewport& area);
  // The elements the display shows now, in drawing order.
  std::vector<ElementDraw> ElementsToDraw() const;
  void ListChaliceIcons(std::vector<ElementDraw>& list) const;
  void ListLifeBar(std::vector<ElementDraw>& list) const;
  void ListSkill(std::vector<ElementDraw>& list) const;
  void ListSpeedArrow(std::vector<ElementDraw>& list) const;
  // The model of a drawable element (one with a mesh, its buffers and a Transform), null otherwise.
  const Model* DrawableModel(const std::string& name) const;
  // Draws one element; nothing for a missing element, mesh or program.
  void DrawElement(const ElementDraw& item, const Camera& camera);
  // The owner's chalice count C, deaths D and the winning number T.
  int HeldChalices() const;
  std::int64_t Deaths() const;
  int Gear() const;

  static std::vector<HUDOwner*>& List();
};
