/*
 * Checks a gamepad source that wraps another one and, where a readable event device is found,
 * replaces its button levels with the device's own presses and releases. The first tests go
 * through Read and cover what happens without a device; the last calls Overlay directly with a
 * reader fed from a pipe. Axes come from the wrapped source throughout.
 */
#include "Core/EvdevGamepadSource.h"

#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>

#include "support/InputEventRecords.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace {
// The window library's side: pad 0 present with its levels, the others absent.
class LevelPads final : public IGamepadSource {
 public:
  // Empty means that pad 0 is absent too.
  std::optional<GamepadReading> pad0;

  bool Read(int pad, GamepadReading& reading) override {
    if (pad != 0 || !pad0) return false;
    reading = *pad0;
    return true;
  }
};

GamepadReading XboxPadWithADown() {
  GamepadReading reading{{0.25f, -0.5f, 0.0f, 0.0f, -1.0f, -1.0f}, std::vector<bool>(kPadButtonCount), {}};
  reading.buttons[static_cast<int>(PadButton::A)] = true;
  return reading;
}

TEST(EvdevGamepadSourceTest, WithoutAReadableEventDeviceTheLevelsPassUnchangedWithOneLogLine) {
  struct Case {
    const char* name;
    bool folderExists;
  };
  for (const Case& c : {Case{"no device folder", false}, Case{"event files that are no devices", true}}) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.Write("event3", "not a device");
    folder.Write("mouse0", "");
    // The source takes ownership below; the raw pointer is kept for comparing and is valid as long
    // as the source lives.
    auto* levels = new LevelPads;
    levels->pad0 = XboxPadWithADown();
    EvdevGamepadSource source(std::unique_ptr<IGamepadSource>(levels), [](int) { return "Xbox Pad"; },
                              c.folderExists ? folder.Path() : folder.File("missing"));
    LogCapture log;
    // Several polls, because the search's outcome must be logged once and not on each frame.
    for (int poll = 0; poll < 3; ++poll) {
      GamepadReading reading;
      ASSERT_TRUE(source.Read(0, reading));
      EXPECT_EQ(reading.axes, levels->pad0->axes);
      EXPECT_EQ(reading.buttons, levels->pad0->buttons);
      EXPECT_EQ(reading.changes, PadButtonChanges{});
      EXPECT_FALSE(source.Read(1, reading));
    }
    EXPECT_EQ(log.Count("no readable event device"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warn), 0u);
  }
}

TEST(EvdevGamepadSourceTest, AnAbsentOrUnmappedPadLooksForNoDevice) {
  ScratchFolder folder;
  auto* levels = new LevelPads;
  levels->pad0 = XboxPadWithADown();
  EvdevGamepadSource source(std::unique_ptr<IGamepadSource>(levels), [](int) { return ""; }, folder.Path());
  LogCapture log;
  GamepadReading reading;
  EXPECT_TRUE(source.Read(0, reading));
  EXPECT_EQ(reading.buttons, levels->pad0->buttons);
  EXPECT_FALSE(source.Read(2, reading));
  // Pads count from 0, so kPadCount is one past the last and must be refused.
  EXPECT_FALSE(source.Read(kPadCount, reading));
  EXPECT_EQ(log.Count(LogLevel::Trace), 0u);
}

// A is down in the reading but up on the device, so the device wins. B went down and up between
// polls: its level is up, yet both changes are kept. Start stays down with a single change.
TEST(EvdevGamepadSourceTest, TheDevicesButtonsReplaceTheLevelsInTheGamesLayout) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
  EvdevPadReader reader(fds[0]);
  const std::vector<unsigned char> bytes = InputEventBytes(
      {KeyRecord(BTN_A, 0), KeyRecord(BTN_B, 1), KeyRecord(BTN_B, 0), KeyRecord(BTN_START, 1)});
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // Closing the write end makes the reader meet an end of file after the last record, which still
  // counts as a successful read.
  close(fds[1]);
  ASSERT_TRUE(reader.Read());

  // A raw joystick reading with fewer buttons than the game keeps, and A still down at the window library's poll.
  GamepadReading reading{{0.5f}, {true, false, false}, {}};
  EvdevGamepadSource::Overlay(reader, reading);
  // The three raw buttons are widened to the full layout, so code indexing by PadButton stays in
  // range.
  ASSERT_EQ(reading.buttons.size(), static_cast<size_t>(kPadButtonCount));
  std::vector<bool> expectedLevels(kPadButtonCount);
  expectedLevels[static_cast<int>(PadButton::Start)] = true;
  EXPECT_EQ(reading.buttons, expectedLevels);
  PadButtonChanges expectedChanges{};
  expectedChanges[static_cast<int>(PadButton::B)] = {true, false};
  expectedChanges[static_cast<int>(PadButton::Start)] = {true};
  EXPECT_EQ(reading.changes, expectedChanges);
  EXPECT_EQ(reading.axes, std::vector<float>{0.5f});
}
}  // namespace
