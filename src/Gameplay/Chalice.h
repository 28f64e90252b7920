#pragma once

#include "Composition/LogicComp.h"

class GameObject;

// A chalice of the match's score: it bobs and turns in the arena, and a living ship that touches it takes it
// while its player holds fewer than the winning number; a taken chalice is parked far below the sea.
class Chalice : public LogicComp {
 public:
  // Where taken chalices are parked.
  static constexpr float kParkedY = -10000.0f;
  // The pickup sound, also the key it is kept under.
  static constexpr const char* kPickupSound = "data/sfx/Challice_Pickup.mp3";

  // The winning number T for a chalice total N: ceil(N / 2) + 1 (3 -> 3, 5 -> 4, 7 -> 5, 9 -> 6).
  static int WinningCount(int totalChalices);
  // The winning number of the current match.
  static int WinningCount();

  // Tilts the chalice to (35, 0, 0) and gives its SoundEmitter the pickup sound.
  void Initialize() override;
  // The editor panel: "Id".
  void Edit() override;
  // The bob (0.1 cos(phase) a frame, phase in radians) and a spin of 0.5 degrees a frame.
  void Update() override;
  // A living ship that touches the chalice plays the pickup sound and tries to take it.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;

  // Reads "id".
  void FromJson(nlohmann::json& value) override;
  // Writes "id".
  void ToJson(nlohmann::json& value) override;

  // The pickup rule for ship: refused at or above the winning number; otherwise the ship's count rises by
  // one and the chalice is parked. In a network game only this machine's own ship takes chalices here.
  void TryPickUp(GameObject& ship);

  // Bob phase in radians, advanced by the frame time.
  float m_phase = 0.0f;
  // The id every machine finds this chalice by: 5 to 9 in the arena, 0 to 4 for the ships' own.
  int m_id = 0;

 private:
  void Park();
};
