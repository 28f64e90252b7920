#pragma once

#include <string>

#include "Core/BaseGameState.h"

class Host;
class InputManager;

// A scene being played: the splash scene, every menu scene and every match level, read from
// "data/scenes/" followed by the state's name.
class Level : public BaseGameState {
 public:
  // The scene every failed level falls back to.
  static constexpr const char* kMainMenu = "MainMenu.json";
  // The ship-choice scene a finished match returns to.
  static constexpr const char* kShipChoice = "PlayerTypeMenu.json";

  // The level of that scene file name.
  explicit Level(std::string sceneName) : BaseGameState(std::move(sceneName)) {}

  // Loads the scene (every component initialised, parents first) and sets up the menu or the match. A scene
  // that does not load is logged and left for the main menu with one player and no match (the main menu
  // itself stays, empty).
  void Initialize() override;
  // In order: the logic walk, the sound refresh, the return after a finished match, the removal of dead
  // objects, the network step, and F5 (the editor on the same scene).
  void Update() override;
  // Destroys every Space of the scene.
  void Shutdown() override;

  // The input the level and its logic read (F5, the rematch, ship steering): the game's InputManager, or the
  // one given; null goes back.
  static const InputManager& Input();
  static void UseInput(const InputManager* input);
  // The way back after a match, on the host and on a client that got REMATCH: playerCount players in the
  // menus, their split views and cameras, and the change to the ship choice (the players are left to the
  // caller).
  static void BackToTheShipChoice(int playerCount);

 private:
  // The return to the ship choice, with the menu music, when the match is over and pad 0's Start or the
  // Enter key is pressed this frame.
  void ReturnAfterMatch();
  // The host's return after a network match: REMATCH to every client, the peer reset, everyone's ship
  // choice again.
  void StartRematch(Host& host);
};
