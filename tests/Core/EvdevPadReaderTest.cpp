/*
 * Feeds input records to an EvdevPadReader through a pipe or a file and checks the two things it
 * keeps: the level of each button, and the list of changes since they were last taken. Read takes
 * in what is waiting and updates both; TakeChanges hands the list over and leaves it empty, while
 * the levels stay. Read still succeeds when nothing is waiting or at an end of file, but fails
 * once the device is gone. The fixture and the scripted read function share one global flag, which
 * is cleared around each test.
 */
#include "Core/EvdevPadReader.h"

#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "support/InputEventRecords.h"
#include "support/ScratchFolder.h"

namespace {
using Record = InputEventRecord;
std::vector<unsigned char> Bytes(const std::vector<Record>& records) { return InputEventBytes(records); }
Record Key(unsigned short code, int value) { return KeyRecord(code, value); }
Record Hat(unsigned short code, int value) { return AxisRecord(code, value); }
Record Report() { return ReportRecord(); }

// Set by a test to make the scripted device vanish: its next read fails as an unplugged pad's does.
bool g_unplugged = false;
// Stands in for the system's read, since a pipe never reports a missing device by itself. As with
// the real call, the reason goes into errno and the result is -1.
ssize_t ReadUntilUnplugged(int fd, void* buffer, size_t bytes) {
  if (g_unplugged) {
    errno = ENODEV;
    return -1;
  }
  return ::read(fd, buffer, bytes);
}

// A reader on the read end of a pipe that the test writes records into, as the kernel would.
class EvdevPadReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  void TearDown() override {
    g_unplugged = false;
    CloseWriteEnd();
  }

  // A fresh pipe and reader, the old ones closed.
  void Reopen() {
    g_unplugged = false;
    // The old write end must be closed before its number is overwritten, or each reopening would
    // leak a descriptor.
    CloseWriteEnd();
    int fds[2];
    // Non-blocking, so that reading an empty pipe returns at once instead of hanging the test.
    ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    m_writeEnd = fds[1];
    // Replacing the reader also drops the levels and changes that the old one held.
    m_reader = std::make_unique<EvdevPadReader>(fds[0], ReadUntilUnplugged);
  }
  void CloseWriteEnd() {
    // The check lets a test close the end early and TearDown call this again without closing a
    // descriptor twice.
    if (m_writeEnd >= 0) close(m_writeEnd);
    m_writeEnd = -1;
  }

  void Write(const std::vector<unsigned char>& bytes) {
    // Nothing reads meanwhile, so the bytes must fit into the pipe's buffer; a short write fails
    // here.
    ASSERT_EQ(write(m_writeEnd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  int m_writeEnd = -1;
  std::unique_ptr<EvdevPadReader> m_reader;
};

TEST_F(EvdevPadReaderTest, EveryPressAndReleaseBetweenTwoPollsIsKept) {
  using B = PadButton;
  struct Change {
    PadButton button;
    // The new levels in order, oldest first: a tap is {true, false}.
    std::vector<bool> levels;
  };
  struct Case {
    const char* name;
    std::vector<Record> records;
    std::vector<Change> changes;  // every other button has none
    std::vector<PadButton> down;  // afterwards
  };
  // In the hat case the x axis jumps from -1 to 1 without passing 0, so one record both releases
  // left and presses right. In the dropped case the release of A falls in the skipped stretch, so
  // A still counts as down, while X comes after the report and is read normally.
  const Case cases[] = {
      {"a tap", {Key(BTN_A, 1), Report(), Key(BTN_A, 0), Report()}, {{B::A, {true, false}}}, {}},
      {"a press held", {Key(BTN_START, 1), Report()}, {{B::Start, {true}}}, {B::Start}},
      {"two taps", {Key(BTN_B, 1), Key(BTN_B, 0), Key(BTN_B, 1), Key(BTN_B, 0)}, {{B::B, {true, false, true, false}}}, {}},
      {"key repeats change nothing", {Key(BTN_Y, 1), Key(BTN_Y, 2), Key(BTN_Y, 2)}, {{B::Y, {true}}}, {B::Y}},
      {"every named button",
       {Key(BTN_X, 1), Key(BTN_TL, 1), Key(BTN_TR, 1), Key(BTN_SELECT, 1), Key(BTN_THUMBL, 1), Key(BTN_THUMBR, 1),
        Key(BTN_DPAD_UP, 1), Key(BTN_DPAD_RIGHT, 1), Key(BTN_DPAD_DOWN, 1), Key(BTN_DPAD_LEFT, 1)},
       {{B::X, {true}}, {B::LeftShoulder, {true}}, {B::RightShoulder, {true}}, {B::Back, {true}},
        {B::LeftStick, {true}}, {B::RightStick, {true}}, {B::DpadUp, {true}}, {B::DpadRight, {true}},
        {B::DpadDown, {true}}, {B::DpadLeft, {true}}},
       {B::X, B::LeftShoulder, B::RightShoulder, B::Back, B::LeftStick, B::RightStick, B::DpadUp, B::DpadRight,
        B::DpadDown, B::DpadLeft}},
      {"unknown codes and other events are ignored",
       {Key(KEY_A, 1), Key(BTN_C, 1), Key(BTN_MODE, 1), Key(BTN_TRIGGER_HAPPY1, 1), {EV_REL, REL_X, 5},
        Hat(ABS_X, -30000), {EV_MSC, MSC_SCAN, 7}, {0x1f, BTN_A, 1}},
       {},
       {}},
      {"the hat as a direction pad",
       {Hat(ABS_HAT0X, -1), Report(), Hat(ABS_HAT0X, 1), Report(), Hat(ABS_HAT0X, 0), Hat(ABS_HAT0Y, -1)},
       {{B::DpadLeft, {true, false}}, {B::DpadRight, {true, false}}, {B::DpadUp, {true}}},
       {B::DpadUp}},
      {"what follows dropped records is skipped up to the next report",
       {Key(BTN_A, 1), {EV_SYN, SYN_DROPPED, 0}, Key(BTN_B, 1), Key(BTN_A, 0), Report(), Key(BTN_X, 1)},
       {{B::A, {true}}, {B::X, {true}}},
       {B::A, B::X}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A button held at the end of one case would otherwise still be down in the next.
    Reopen();
    Write(Bytes(c.records));
    EXPECT_TRUE(m_reader->Read());
    const PadButtonChanges changes = m_reader->TakeChanges();
    PadButtonChanges expected{};
    for (const Change& change : c.changes) expected[static_cast<int>(change.button)] = change.levels;
    EXPECT_EQ(changes, expected);
    // Goes through all buttons, not just the listed ones, so that a wrongly mapped code shows up.
    for (int button = 0; button < kPadButtonCount; ++button) {
      SCOPED_TRACE(button);
      const bool down = std::find(c.down.begin(), c.down.end(), static_cast<PadButton>(button)) != c.down.end();
      EXPECT_EQ(m_reader->IsDown(static_cast<PadButton>(button)), down);
    }
    EXPECT_EQ(m_reader->TakeChanges(), PadButtonChanges{}) << "changes are handed over once";
  }
}

TEST_F(EvdevPadReaderTest, ARecordSplitAcrossReadsIsReadWhole) {
  // With records of 24 bytes the cuts fall at 36 and 51 of 72 bytes. The first write holds A's
  // press and half its release, the second completes the release and adds 3 bytes of B's press,
  // and the last brings the remaining 21. The reader must keep the partial record between calls.
  const std::vector<unsigned char> bytes = Bytes({Key(BTN_A, 1), Key(BTN_A, 0), Key(BTN_B, 1)});
  const size_t record = sizeof(input_event);
  // One and a half records, then a few bytes more, then the rest.
  Write({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(record + record / 2)});
  EXPECT_TRUE(m_reader->Read());
  EXPECT_TRUE(m_reader->IsDown(PadButton::A));
  Write({bytes.begin() + static_cast<std::ptrdiff_t>(record + record / 2),
         bytes.begin() + static_cast<std::ptrdiff_t>(2 * record + 3)});
  EXPECT_TRUE(m_reader->Read());
  EXPECT_FALSE(m_reader->IsDown(PadButton::A));
  EXPECT_FALSE(m_reader->IsDown(PadButton::B));
  Write({bytes.begin() + static_cast<std::ptrdiff_t>(2 * record + 3), bytes.end()});
  EXPECT_TRUE(m_reader->Read());
  EXPECT_TRUE(m_reader->IsDown(PadButton::B));
  PadButtonChanges expected{};
  expected[static_cast<int>(PadButton::A)] = {true, false};
  expected[static_cast<int>(PadButton::B)] = {true};
  EXPECT_EQ(m_reader->TakeChanges(), expected);
}

// Twenty taps and a final press make 41 changes, all waiting for one Read.
TEST_F(EvdevPadReaderTest, TapsFasterThanThePollsMergeWithinTheLimit) {
  std::vector<Record> records;
  for (int tap = 0; tap < 20; ++tap) {
    records.push_back(Key(BTN_X, 1));
    records.push_back(Key(BTN_X, 0));
  }
  records.push_back(Key(BTN_X, 1));
  Write(Bytes(records));
  EXPECT_TRUE(m_reader->Read());
  const std::vector<bool> changes = m_reader->TakeChanges()[static_cast<int>(PadButton::X)];
  ASSERT_FALSE(changes.empty());
  EXPECT_LE(changes.size(), EvdevPadReader::kMostChangesPerPoll);
  EXPECT_TRUE(changes.back()) << "the changes end at the button's level";
  // Merging must leave a strict alternation that starts with a press. As the list also ends with
  // one, its length is odd: changes can only be dropped in pairs.
  for (size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(changes[i], i % 2 == 0) << i;
  EXPECT_TRUE(m_reader->IsDown(PadButton::X));
}

TEST_F(EvdevPadReaderTest, AnUnpluggedPadReleasesItsButtons) {
  Write(Bytes({Key(BTN_TR, 1), Key(BTN_START, 1), Key(BTN_START, 0)}));
  ASSERT_TRUE(m_reader->Read());
  // Takes the earlier presses out of the way, so that the list checked below holds only what
  // unplugging adds.
  m_reader->TakeChanges();
  ASSERT_TRUE(m_reader->IsDown(PadButton::RightShoulder));

  g_unplugged = true;
  EXPECT_FALSE(m_reader->Read());
  EXPECT_FALSE(m_reader->IsDown(PadButton::RightShoulder));
  PadButtonChanges expected{};
  // Just the button still held gets a release. Start was already up, so it gets no second one.
  expected[static_cast<int>(PadButton::RightShoulder)] = {false};
  EXPECT_EQ(m_reader->TakeChanges(), expected);

  g_unplugged = false;  // gone stays gone, even if the descriptor had more to give
  Write(Bytes({Key(BTN_A, 1)}));
  // The record is waiting in the pipe and the read function works again, but the reader has
  // already given up the device.
  EXPECT_FALSE(m_reader->Read());
  EXPECT_FALSE(m_reader->IsDown(PadButton::A));
}

TEST_F(EvdevPadReaderTest, NothingWaitingChangesNothing) {
  EXPECT_TRUE(m_reader->Read());
  EXPECT_EQ(m_reader->TakeChanges(), PadButtonChanges{});
  CloseWriteEnd();  // the writer gone: an end of file, not an unplugged device
  EXPECT_TRUE(m_reader->Read());
  EXPECT_EQ(m_reader->Name(), "") << "a pipe is no event device";
}

// A plain TEST needs a suite name other than the fixture's, as GoogleTest does not let the two
// kinds share one.
TEST(EvdevPadReader, OpensAFileOfRecordsAndReadsItToTheEnd) {
  ScratchFolder folder;
  const std::vector<unsigned char> bytes = Bytes({Key(BTN_B, 1), Report(), Key(BTN_B, 0), Report(), Key(BTN_Y, 1)});
  const std::string path = folder.File("event7");
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // Open.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  const std::unique_ptr<EvdevPadReader> reader = EvdevPadReader::Open(path);
  ASSERT_NE(reader, nullptr);
  EXPECT_TRUE(reader->Read());
  // The second call meets the end of the file: it succeeds, adds nothing and keeps the changes not
  // yet taken.
  EXPECT_TRUE(reader->Read());
  PadButtonChanges expected{};
  expected[static_cast<int>(PadButton::B)] = {true, false};
  expected[static_cast<int>(PadButton::Y)] = {true};
  EXPECT_EQ(reader->TakeChanges(), expected);
  EXPECT_EQ(EvdevPadReader::Open(folder.File("missing")), nullptr);
}
}  // namespace
