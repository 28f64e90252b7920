/*
 * Keeps one shared set of hooks, empty until filled, and finds steering by component name.
 */
#include "Gameplay/SteeringHooks.h"

#include "Composition/GameObject.h"

SteeringHooks& SteeringHooks::Current() {
  static SteeringHooks hooks;
  return hooks;
}

IComp* SteeringHooks::SteeringOf(const GameObject& ship) { return ship.FindComponentNamed("BoatMovement"); }
