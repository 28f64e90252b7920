#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "Composition/LogicComp.h"

class BoatMovement;
class Camera;
class GameObject;

// A player ship's opening fly-over: its player's cinematic camera flies the ship's Bezier path (authored for
// the corner west and north of the middle chalice, mirrored to the ship's corner) looking at the middle
// chalice, swings its gaze to the ship near the end and stops where the follow camera takes over. The ship
// gets its controls then. Enter or any pad's Start skips it in a local game.
class MatchIntro : public LogicComp {
 public:
  // Seconds of the flight and of the swing of the gaze; share of the flight at which the swing starts.
  static constexpr float kFlightDuration = 15.0f;
  static constexpr float kSwingDuration = 1.7f;
  static constexpr float kSwingStart = 0.92f;
  // The object the camera looks at, and the one it looks at when the level has no middle chalice.
  static constexpr const char* kMiddleChalice = "Chalice2";
  static constexpr const char* kFallbackChalice = "Chalice1";

  // Takes the ship's controls away, copies its path and finds the chalice looked at; sets the intro flags.
  // A ship without steering has no intro; one without a path gets its controls back at once (logged).
  void Initialize() override;
  // Read-only panel: the side, the path's length and the times.
  void Edit() override;
  // One step of the intro: projections, first-frame set-up, waiting for the peer, the skip, swing and flight.
  void Update() override;
  // No keys.
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  // The follow camera's place at yaw angleDegrees around the ship (distance 60, pitch 20, 10 above it);
  // (0, 0, 0) without an owner.
  glm::vec3 CirclePoint(float angleDegrees) const;
  // Mirrors the path to the ship's corner and puts the end point last.
  void OrientPath();
  // Hands the view and the ship to the player; also the skip.
  void EndIntro();

  // The corner of ship about chalice (x and z): 0 west-north, 2 west-south, 1 east-north, 3 east-south.
  static int SideOf(const glm::vec3& ship, const glm::vec3& chalice);
  // path mirrored about chalice for side (every point but the last), with end as its last point.
  static std::vector<glm::vec3> MirrorPath(std::vector<glm::vec3> path, const glm::vec3& chalice, int side,
                                           const glm::vec3& end);
  // The follow camera's yaw at the hand-over for side: 180 for the west corners, 0 for the east ones.
  static float HandOverYaw(int side);

  int m_side = 0;
  std::vector<glm::vec3> m_path;
  bool m_flightDone = false;
  float m_flightTime = 0.0f;
  float m_flightDuration = kFlightDuration;
  bool m_panStarted = false;
  bool m_panDone = false;
  float m_panTime = 0.0f;
  float m_panDuration = 2.0f;
  // The player's cameras (the record keeps them alive); empty until the first update.
  std::shared_ptr<Camera> m_cinematicCamera;
  std::shared_ptr<Camera> m_followCamera;
  glm::vec3 m_chalicePosition{0.0f};
  BoatMovement* m_movement = nullptr;
  bool m_prepared = false;

 private:
  // The cinematic cameras' aspect ratios follow the split screen (local game).
  void UpdateProjections() const;
  // Enter, or Start of any present pad, pressed this frame.
  static bool SkipPressed();
  // Turns the cinematic camera toward point; nothing when it stands on it.
  void LookAt(const glm::vec3& point) const;
  glm::vec3 ShipPosition() const;
};
