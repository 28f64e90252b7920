/*
 * Holds the function-local static through which callers share one record.
 */
#include "Gameplay/PlayerBoatChoices.h"

PlayerBoatChoices& PlayerBoatChoices::GetInstance() {
  static PlayerBoatChoices choices;
  return choices;
}
