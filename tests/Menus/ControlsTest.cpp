/*
 * Drives the controls page frame by frame and checks the chosen ship type, the ship's transform
 * and the scene requested on the way back. The ship is dressed later than the step that chooses
 * it, so m_previous trails m_current and the transform is checked only after further frames.
 */
#include "Menus/Controls.h"

#include <gtest/gtest.h>

#include <vector>

#include "Composition/Transform.h"
#include "support/MenuFixture.h"

namespace {
using ControlsTest = MenuTest;

TEST_F(ControlsTest, RightAndLeftWalkTheFiveTypesRoundAndDressTheShip) {
  auto* page = MakeMenu<Controls>("Controls", {"Boat", "Controls"});
  ASSERT_NE(page->m_shipObject, nullptr);
  ASSERT_NE(page->m_pictureObject, nullptr);
  Transform* ship = page->m_shipObject->GetComponent<Transform>();
  ship->position = {4.0f, 9.0f, -3.0f};
  EXPECT_EQ(page->m_current, 2) << "opens on the galleon";
  Hold(GLFW_KEY_RIGHT);
  std::vector<int> seen;
  // Records changes instead of counting frames per step, as the gate decides when a step happens.
  // The cap of 40 frames, 4 s, ends the loop if stepping stops.
  for (int frame = 0; frame < 40 && seen.size() < 3; ++frame) {
    const int before = page->m_current;
    Run(*page, 1, 0.1);
    if (page->m_current != before) seen.push_back(page->m_current);
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 4, 0}));
  Release(GLFW_KEY_RIGHT);
  Run(*page, 4, 0.1);  // dressed for the phantom galleon once the gate opens again
  EXPECT_EQ(page->m_previous, 0);
  EXPECT_FLOAT_EQ(ship->scale.x, 0.15f);
  EXPECT_FLOAT_EQ(ship->position.y, 0.0f) << "at the waterline";
  EXPECT_FLOAT_EQ(ship->position.x, 4.0f);
  EXPECT_FLOAT_EQ(ship->position.z, -3.0f);
  Hold(GLFW_KEY_LEFT);
  Run(*page, 1, 0.1);
  EXPECT_EQ(page->m_current, 4) << "left from the phantom galleon wraps to the junk";
}

TEST_F(ControlsTest, BackActsInTheFirstFrame) {
  auto* page = MakeMenu<Controls>("Controls", {"Boat", "Controls"});
  // OpenGate is not called first, so the key has to work before the repeat delay has passed.
  Press(GLFW_KEY_ESCAPE);
  Run(*page, 1);
  EXPECT_EQ(Requested(), "MainMenu.json");
}

TEST_F(ControlsTest, APageWithoutItsObjectsStillWalksTheTypes) {
  auto* page = MakeMenu<Controls>("Controls");
  EXPECT_EQ(page->m_shipObject, nullptr);
  OpenGate(*page);
  Hold(GLFW_KEY_RIGHT);
  Run(*page, 1);
  EXPECT_EQ(page->m_current, 3);
}
}  // namespace
