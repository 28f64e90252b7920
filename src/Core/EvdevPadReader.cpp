/*
 * Turns the byte stream of a Linux event device into button levels and, per button, a list of
 * changes. Read cuts the bytes into input_event records and gives each to Apply, which maps codes
 * to buttons; Resynchronise asks the device for its levels instead. Both, and ReleaseAll, go
 * through SetLevel, which keeps level and change list in step. Changes wait until TakeChanges, so
 * a poll calls Read first and takes them after.
 */
#include "Core/EvdevPadReader.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
constexpr size_t kRecordBytes = sizeof(input_event);
constexpr size_t kRecordsPerRead = 64;
// A source that never runs dry (a file being appended to) cannot hold a poll up for long.
constexpr int kMostReadsPerPoll = 16;

// The pad button an EV_KEY code stands for, or -1.
int ButtonOfKey(unsigned code) {
  switch (code) {
    case BTN_A: return static_cast<int>(PadButton::A);
    case BTN_B: return static_cast<int>(PadButton::B);
    case BTN_X: return static_cast<int>(PadButton::X);
    case BTN_Y: return static_cast<int>(PadButton::Y);
    case BTN_TL: return static_cast<int>(PadButton::LeftShoulder);
    case BTN_TR: return static_cast<int>(PadButton::RightShoulder);
    case BTN_SELECT: return static_cast<int>(PadButton::Back);
    case BTN_START: return static_cast<int>(PadButton::Start);
    case BTN_THUMBL: return static_cast<int>(PadButton::LeftStick);
    case BTN_THUMBR: return static_cast<int>(PadButton::RightStick);
    case BTN_DPAD_UP: return static_cast<int>(PadButton::DpadUp);
    case BTN_DPAD_RIGHT: return static_cast<int>(PadButton::DpadRight);
    case BTN_DPAD_DOWN: return static_cast<int>(PadButton::DpadDown);
    case BTN_DPAD_LEFT: return static_cast<int>(PadButton::DpadLeft);
    default: return -1;
  }
}

// Bitmaps from the kernel are read lowest bit first in each byte: BTN_A is 0x130, or 304, so it is
// bit 0 of byte 38.
bool HasBit(const unsigned char* bits, unsigned index) { return (bits[index / 8] >> (index % 8)) & 1; }

// Each code here must also have a case in ButtonOfKey: Resynchronise hands the result to SetLevel
// unchecked, and -1 would index outside the arrays.
constexpr unsigned kMappedKeys[] = {BTN_A,      BTN_B,      BTN_X,       BTN_Y,          BTN_TL,
                                    BTN_TR,     BTN_SELECT, BTN_START,   BTN_THUMBL,     BTN_THUMBR,
                                    BTN_DPAD_UP, BTN_DPAD_RIGHT, BTN_DPAD_DOWN, BTN_DPAD_LEFT};
}  // namespace

std::unique_ptr<EvdevPadReader> EvdevPadReader::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_unique<EvdevPadReader>(fd);
}

EvdevPadReader::EvdevPadReader(int fd, ReadFunction read) : m_fd(fd), m_read(read ? read : ::read) {
  Resynchronise();
  TakeChanges();  // the levels at open are where the pad starts, not changes
}

EvdevPadReader::~EvdevPadReader() {
  if (m_fd >= 0) ::close(m_fd);
}

std::string EvdevPadReader::Name() const {
  // Zero-filled and offered one byte short, so the name ends in a zero even when the kernel fills
  // all 255 bytes.
  char name[256] = {};
  if (ioctl(m_fd, EVIOCGNAME(sizeof name - 1), name) < 0) return "";
  return name;
}

bool EvdevPadReader::Read() {
  if (m_gone) return false;
  unsigned char buffer[kRecordsPerRead * kRecordBytes];
  for (int reads = 0; reads < kMostReadsPerPoll; ++reads) {
    // Bytes kept from the last read go in front of the new ones. They are fewer than one record,
    // so the buffer has room left.
    const size_t pending = m_partial.size();
    if (pending > 0) std::memcpy(buffer, m_partial.data(), pending);
    const ssize_t got = m_read(m_fd, buffer + pending, sizeof buffer - pending);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (got < 0) {
      // ENODEV once the pad is unplugged; any other failure leaves the pad as unreadable.
      m_gone = true;
      m_partial.clear();
      ReleaseAll();
      return false;
    }
    // End of input is not a lost device: the levels and any partial record stay for the next poll.
    if (got == 0) break;
    const size_t total = pending + static_cast<size_t>(got);
    // With 24-byte records, 100 bytes give whole = 96: four records are applied and the last 4
    // bytes wait in m_partial.
    const size_t whole = total - total % kRecordBytes;
    for (size_t offset = 0; offset < whole; offset += kRecordBytes) {
      input_event record;
      std::memcpy(&record, buffer + offset, kRecordBytes);
      Apply(record);
    }
    m_partial.assign(buffer + whole, buffer + total);
  }
  return true;
}

bool EvdevPadReader::IsDown(PadButton button) const {
  const int index = static_cast<int>(button);
  return index >= 0 && index < kPadButtonCount && m_down[index];
}

PadButtonChanges EvdevPadReader::TakeChanges() {
  PadButtonChanges taken = std::move(m_changes);
  for (std::vector<bool>& changes : m_changes) changes.clear();
  return taken;
}

void EvdevPadReader::Apply(const input_event& record) {
  if (record.type == EV_SYN) {
    // The kernel's buffer overflowed: what follows up to the next report is incomplete, so the levels are
    // asked for again instead.
    if (record.code == SYN_DROPPED) {
      m_dropping = true;
    } else if (record.code == SYN_REPORT && m_dropping) {
      m_dropping = false;
      Resynchronise();
    }
    return;
  }
  if (m_dropping) return;
  if (record.type == EV_KEY) {
    const int button = ButtonOfKey(record.code);
    if (button >= 0 && record.value != 2) SetLevel(button, record.value != 0);  // 2 is a key repeat
  } else if (record.type == EV_ABS && record.code == ABS_HAT0X) {
    // One hat value sets both opposite buttons: -1 is left down and right up, 0 is both up. A jump
    // from -1 to 1 releases left before it presses right.
    SetLevel(static_cast<int>(PadButton::DpadLeft), record.value < 0);
    SetLevel(static_cast<int>(PadButton::DpadRight), record.value > 0);
  } else if (record.type == EV_ABS && record.code == ABS_HAT0Y) {
    SetLevel(static_cast<int>(PadButton::DpadUp), record.value < 0);
    SetLevel(static_cast<int>(PadButton::DpadDown), record.value > 0);
  }
}

void EvdevPadReader::SetLevel(int button, bool down) {
  // Repeated levels are dropped, so the entries of a list alternate; the overflow step below
  // depends on that.
  if (m_down[button] == down) return;
  m_down[button] = down;
  std::vector<bool>& changes = m_changes[button];
  // Example from a button that starts up: eight changes end in up. A ninth, down, removes that up
  // and leaves seven entries ending in down.
  if (changes.size() < kMostChangesPerPoll)
    changes.push_back(down);
  else
    changes.pop_back();  // the list still ends at the new level
}

void EvdevPadReader::Resynchronise() {
  unsigned char keys[KEY_CNT / 8 + 1] = {};
  // A failed request, as on a descriptor that is no event device, leaves the levels as they are.
  if (ioctl(m_fd, EVIOCGKEY(sizeof keys), keys) >= 0)
    for (unsigned code : kMappedKeys)
      SetLevel(ButtonOfKey(code), HasBit(keys, code));
  // A pad with a hat gives its direction pad there; one without keeps the levels of its direction buttons.
  unsigned char axes[ABS_CNT / 8 + 1] = {};
  if (ioctl(m_fd, EVIOCGBIT(EV_ABS, sizeof axes), axes) < 0) return;
  input_absinfo hat{};
  if (HasBit(axes, ABS_HAT0X) && ioctl(m_fd, EVIOCGABS(ABS_HAT0X), &hat) >= 0) {
    SetLevel(static_cast<int>(PadButton::DpadLeft), hat.value < 0);
    SetLevel(static_cast<int>(PadButton::DpadRight), hat.value > 0);
  }
  if (HasBit(axes, ABS_HAT0Y) && ioctl(m_fd, EVIOCGABS(ABS_HAT0Y), &hat) >= 0) {
    SetLevel(static_cast<int>(PadButton::DpadUp), hat.value < 0);
    SetLevel(static_cast<int>(PadButton::DpadDown), hat.value > 0);
  }
}

void EvdevPadReader::ReleaseAll() {
  for (int button = 0; button < kPadButtonCount; ++button) SetLevel(button, false);
}
