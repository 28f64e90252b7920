#pragma once

#include <array>
#include <string>
#include <vector>

#include "Menus/GameMenus.h"

class GameObject;
class Transform;

// The ship choice, on the object "Menucontroller": every player at once picks one of the five ship types
// in their own split-screen view (pad p steers player p; the keyboard player 0, and Enter and Escape reach
// every player), sees the ship turn on its stand beside its name plate, and confirms. Once everyone has
// confirmed, a start press with no two players on one type records the choices and goes to the level choice.
class PlayersTypeMenu : public GameMenus {
 public:
  // Match flags, the split-view cameras, the markers, ships and plates of the scene; nobody confirmed.
  void Initialize() override;
  // Projections of the views, the start check, the markers, then each player in turn.
  void Update() override;
  // Dresses player p's ship and plate for the chosen type when it differs from what they show.
  void ShowBoatChoice(int player);
  // Turns and bobs the markers (between y 75 and 80) and turns the ships of the players in play.
  void PlaceArrows();
  // Whether two players in play chose the same type.
  bool HasDuplicateChoices() const;
  // The read-only view of each player's choice.
  void Edit() override;

  // The markers "ArrowRed", "ArrowBlue", "ArrowYellow", "ArrowGreen" of players 0 to 3.
  std::array<Transform*, 4> m_arrows{};
  // The ship models "Boat 1" to "Boat 4" and the name plates "Button0" to "Button3".
  std::array<GameObject*, 4> m_ships{};
  std::array<GameObject*, 4> m_plates{};
  // Each player's ship type; galleon, frigate, phantom galleon, trireme at first.
  std::vector<int32_t> m_choices{2, 1, 0, 3};
  // The type each player's ship and plate show; different from the first choices so all are dressed.
  std::array<int32_t, 4> m_shown{0, 0, 2, 0};
  // Each player's repeat timer.
  std::array<float, 4> m_timers{};
  // Degrees a second each ship turns.
  std::array<float, 4> m_shipSpin{25.0f, 25.0f, 25.0f, 25.0f};
  // The markers' turn (degrees a second) and bob (units a second).
  float m_arrowSpeed = 10.0f;
  // Each marker is rising (else sinking).
  std::array<bool, 4> m_arrowUp{};
  // Each player has confirmed their ship.
  std::array<bool, 4> m_confirmed{};
  // This machine's choice or confirmation changed since the lobby last heard of it.
  bool m_changed = true;
  // The archetype of each type.
  std::vector<std::string> m_archetypes;

 private:
  // The players in play: the player count kept within 1 to 4.
  int PlayerCount() const;
  // Player p's turn of the frame; false when its repeat gate ends the frame.
  bool UpdatePlayer(int player);
  // A network game: this machine's own player (index own) chooses and confirms with pad 0 or the keyboard;
  // the others' choices come from the lobby records.
  void UpdateOwnPlayer(int own);
  // Player p's confirmation, its "arrows" marker hidden while confirmed.
  void SetConfirmed(int player, bool confirmed);
  // Records the choices for the level choice and leaves for it.
  void Start();
};
