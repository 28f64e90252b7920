/*
 * Checks for the back input each frame and leaves the rest to GoBack.
 */
#include "Menus/CreditsMenu.h"

void CreditsMenu::Update() {
  if (PadZeroOrKeyPressed(PadButton::B, Key::Escape)) GoBack("MainMenu.json");
}
