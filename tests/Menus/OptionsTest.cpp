/*
 * Exercises the options menu and the resolution menu it leads to, mainly by setting m_current and
 * calling Select. Results are read from the shared window's vsync flag and stored size, and from
 * the state the menu requested. The last test uses key presses and chosen frame times instead,
 * because it is about the repeat delay.
 */
#include "Menus/Options.h"

#include <gtest/gtest.h>

#include "Menus/Resolution.h"
#include "support/MenuFixture.h"

namespace {
// The options and resolution menus without a window: sizes are stored, nothing is shown. Puts the window's
// size and vertical sync back.
class OptionsTest : public MenuTest {
 protected:
  void TearDown() override {
    Window& window = Window::GetInstance();
    window.vsync = true;
    window.Resize(1920, 1080);
    MenuTest::TearDown();
  }
};

TEST_F(OptionsTest, VsyncSwitchesOverAndBackAndTheOtherButtonsLeadToTheirMenus) {
  Options* menu = MakeMenu<Options>("Options", {"Audio", "Vsync", "Resolution"});
  EXPECT_EQ(menu->m_current, 2) << "opens on \"Resolution\"";
  EXPECT_TRUE(menu->m_backToMain);
  Window& window = Window::GetInstance();
  menu->m_current = 1;
  menu->Select();
  EXPECT_FALSE(window.vsync);
  menu->Select();
  EXPECT_TRUE(window.vsync);
  // Switching vsync stays in the options: neither Select has requested another state.
  EXPECT_EQ(Requested(), "");
  menu->m_current = 0;
  menu->Select();
  EXPECT_EQ(Requested(), "AudioMenu.json");
  menu->m_current = 2;
  menu->Select();
  EXPECT_EQ(Requested(), "ResolutionMenu.json");
}

TEST_F(OptionsTest, VsyncStaysAsItIsWithoutItsButton) {
  Options* menu = MakeMenu<Options>("Options", {"Audio", "Resolution"});
  // Index 1 is "Vsync" in the full list of the test above, but "Resolution" in this shorter one.
  menu->m_current = 1;
  menu->Select();
  EXPECT_TRUE(Window::GetInstance().vsync);
}

TEST_F(OptionsTest, ASizeIsAppliedOnlyWhenThisVisitDidNotApplyItLast) {
  struct Case {
    const char* name;
    int first;
    int second;
    unsigned int width;  // the stored width afterwards
    unsigned int height;
  };
  const Case cases[] = {
      {"1920x1080 on entry does nothing, even after another size on an earlier visit", 2, 2, 1600, 900},
      {"the same size twice resizes once", 0, 0, 1280, 720},
      {"another size, then back", 0, 1, 1600, 900},
      {"3840x2160", 3, 3, 3840, 2160},
  };
  Window& window = Window::GetInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resized past the menu, which therefore has no part in it. In the first row 1920x1080 is then
    // selected twice and 1600x900 stays: the menu goes by its own last size, 1920x1080 on entry,
    // not by the window's.
    window.Resize(1600, 900);  // an earlier visit's size
    Resolution* menu = MakeMenu<Resolution>("Resolution", {"1280x720", "1600x900", "1920x1080", "3840x2160", "Fullscreen"});
    EXPECT_EQ(menu->m_current, 4);
    EXPECT_FLOAT_EQ(menu->m_repeatDelay, 0.4f);
    EXPECT_TRUE(menu->m_backToOptions);
    menu->m_current = c.first;
    menu->Select();
    menu->m_current = c.second;
    menu->Select();
    EXPECT_EQ(window.GetWidth(), c.width);
    EXPECT_EQ(window.GetHeight(), c.height);
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(OptionsTest, BackFromTheResolutionMenuLeadsToTheOptionsAfterItsLongerRepeatDelay) {
  Resolution* menu = MakeMenu<Resolution>("Resolution", {"1280x720", "Fullscreen"});
  // Three frames of 0.1 s and one of 0.05 s make 0.35 s, short of the 0.4 s delay; the 0.1 s frame
  // after the release brings it to 0.45 s.
  Run(*menu, 3, 0.1);
  Press(GLFW_KEY_ESCAPE);
  Run(*menu, 1, 0.05);
  EXPECT_EQ(Requested(), "") << "still within 0.4 s";
  Release(GLFW_KEY_ESCAPE);
  Run(*menu, 1, 0.1);
  Press(GLFW_KEY_ESCAPE);
  Run(*menu, 1);
  EXPECT_EQ(Requested(), "OptionsMenu.json");
}
}  // namespace
