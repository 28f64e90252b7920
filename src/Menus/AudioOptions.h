#pragma once

#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "Menus/MainMenu.h"

class Transform;

// The audio menu: mutes and unmutes the effects and the music, and sets both volumes with two bars in steps
// of 5 percentage points between 0 and 100. A bar is taken with select, moved with left and right, and let go
// with B or Escape. The volumes, mutes and percentages last for the rest of the run; the volume unmuting
// gives back starts at full on every visit.
class AudioOptions : public MainMenu {
 public:
  // Menu flags, the buttons "MuteEffects", "EffectsBar0", "MuteSound", "SoundBar0", opening on "SoundBar0";
  // back leads to the options menu. Mute buttons show the muted state, the fills the percentages.
  void Initialize() override;
  // While a bar is taken: B or Escape lets it go (green again), else left or right move it every frame.
  // Otherwise the shared frame, with pad 0's Start also selecting.
  void Update() override;
  // A mute button switches its group over; a bar button takes its bar (its fill turns yellow).
  void Select() override;
  // Grows the button of m_current (a bar by (1, 0, 1)), shrinks the one before; a fill keeps its length.
  void Highlight() override;

  // One 5-point step of the effects or music volume, refused outside 0 to 100; the group's volume follows
  // at once whatever its mute, and bar (when given) shows the new length.
  void AdjustVolume(bool raise, bool effects, Transform* bar);
  // Sets bar's length for percentage (0 to 100), its fixed end staying where it is.
  void ShowPercentage(Transform& bar, float percentage) const;

  std::array<std::string, 2> m_musicMuteMeshes{"data/meshes/MuteMusicOn.obj", "data/meshes/MuteMusicOff.obj"};
  std::array<std::string, 2> m_effectsMuteMeshes{"data/meshes/MuteEffectsOn.obj",
                                                 "data/meshes/MuteEffectsOff.obj"};
  // The coloured fills of the effects and music bars.
  std::array<std::string, 2> m_barNames{"EffectsBar1", "SoundBar1"};
  // A bar is taken and moves with left and right.
  bool m_barSelected = false;
  // x scale of a full fill, and its z position when full.
  float m_barFullLength = 37.0f;
  float m_barAnchor = 150.174f;
  // Percentage points a step; a step past the ceiling or floor is refused.
  float m_volumeStep = 5.0f;
  float m_volumeCeiling = 105.0f;
  float m_volumeFloor = -5.0f;
  // The volumes (0 to 1) unmuting gives back.
  float m_effectsVolume = 1.0f;
  float m_musicVolume = 1.0f;

 private:
  // The fill of the effects (false) or music (true) bar, or null.
  Transform* Fill(bool music) const;
  // Recolours a fill, keeping its mesh and other settings.
  static void Colour(Transform* fill, const glm::vec4& colour);
  // Mutes or unmutes one group, its button showing the new state.
  void ToggleMute(bool effects);
  // Grows (sign 1) or shrinks (sign -1) button index.
  void Grow(int32_t index, float sign) const;
};
