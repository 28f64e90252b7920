#pragma once

#include <glm/vec3.hpp>

#include "Composition/LogicComp.h"
#include "Graphics/Viewport.h"

class SphericalCamera;

// The winner sequence once a ship has won: every ship stops; in a local game the winner's viewport grows to
// the whole window over 1.5 s, then its camera eases in to distance 50 and pitch 37 and circles the winner;
// in a network game the winner's machine eases in the same way and the others fly their camera over to the
// winner in 2 s and circle it. Left Ctrl + O (or pad 0's Start + A) ends the match at once, without a winner.
class MatchOutro : public LogicComp {
 public:
  // Clears the progress flags and times; durations, distances and speeds keep their values.
  void Initialize() override;
  // Read-only panel: the phase flags and times.
  void Edit() override;
  // The shortcut, then one step of the sequence while the match is over.
  void Update() override;
  // No keys.
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  // One step of the winner viewport's growth (local game).
  void GrowWinnerViewport();
  // One step of camera's ease-in to the orbit distance and pitch.
  void OrbitWinnerCamera(SphericalCamera& camera);

  // The winner's rectangle at t of duration, eased from start to full: x and y rounded down, width and height
  // up; the unrounded aspect in aspect.
  static Viewport GrownViewport(const Viewport& start, const Viewport& full, float t, float duration, float& aspect);
  // Where a camera orbiting centre at distance and pitch (degrees) sits at yaw (degrees), 10 units above it.
  static glm::vec3 OrbitPoint(const glm::vec3& centre, float yawDegrees, float pitchDegrees, float distance);

  bool m_shipsStopped = false;
  float m_growTime = 0.0f;
  float m_growDuration = 1.5f;
  Viewport m_startViewport{0, 0, 0, 0};
  Viewport m_fullViewport{0, 0, 0, 0};
  bool m_growPrepared = false;
  bool m_growDone = false;
  bool m_orbitPrepared = false;
  float m_startDistance = 60.0f;
  float m_orbitDistance = 50.0f;
  // Degrees.
  float m_orbitPitch = 37.0f;
  float m_orbitTime = 0.0f;
  float m_orbitDuration = 2.0f;
  bool m_movePrepared = false;
  glm::vec3 m_moveEnd{0.0f};
  float m_moveTime = 0.0f;
  float m_moveDuration = 2.0f;
  bool m_spinning = false;
  // Degrees per second.
  float m_spinSpeed = 40.0f;

 private:
  // Left Ctrl + O, or pad 0's Start + A, held.
  static bool ShortcutHeld();
  // Stops every player's ship, found by its record's name.
  void StopShips();
  void UpdateLocal();
  void UpdateNetwork();
  // The follow camera of the named player as an orbiting camera, null when there is none.
  static SphericalCamera* FollowCameraOf(const std::string& playerName);
};
