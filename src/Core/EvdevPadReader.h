#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Core/GamepadLayout.h"
#include "Core/IGamepadSource.h"

struct input_event;

// One pad's buttons read from its Linux event device ("/dev/input/eventN"), record by record, so that a
// press and release between two polls is seen as two changes where the window library sees only the level.
// Buttons follow the XInput names the kernel gives (BTN_A, BTN_B, BTN_X, BTN_Y, shoulders, select, start,
// sticks) and the direction pad as buttons or as the first hat; other codes are ignored.
class EvdevPadReader {
 public:
  // Reads bytes from a descriptor as read(2) does; tests replace it to make a device vanish.
  using ReadFunction = ssize_t (*)(int fd, void* buffer, size_t bytes);
  // Most changes kept per button between two polls; a change beyond them undoes the last one kept.
  static constexpr size_t kMostChangesPerPoll = 8;

  // Opens path read-only without blocking; null when it cannot be opened.
  static std::unique_ptr<EvdevPadReader> Open(const std::string& path);

  // Owns fd (a non-blocking descriptor giving input_event records) and closes it when destroyed. The buttons
  // start at the levels the device reports, or up when it reports none.
  explicit EvdevPadReader(int fd, ReadFunction read = nullptr);
  ~EvdevPadReader();
  EvdevPadReader(const EvdevPadReader&) = delete;
  EvdevPadReader& operator=(const EvdevPadReader&) = delete;

  // The device's name as the kernel gives it (what the window library names the joystick); "" when the
  // descriptor is not an event device.
  std::string Name() const;
  // Reads every record waiting, a record split across reads included. When the device has gone (unplugged),
  // every button that was down is released and false is returned, then and at every later call.
  bool Read();
  // Whether a button is down after the records read so far.
  bool IsDown(PadButton button) const;
  // Hands over the changes read since the last call and forgets them.
  PadButtonChanges TakeChanges();

 private:
  void Apply(const input_event& record);
  void SetLevel(int button, bool down);
  // Takes the device's current button levels after the kernel dropped records (or at open).
  void Resynchronise();
  void ReleaseAll();

  int m_fd;
  ReadFunction m_read;
  bool m_gone = false;
  bool m_dropping = false;  // records are skipped from a SYN_DROPPED to the next SYN_REPORT
  std::array<bool, kPadButtonCount> m_down{};
  PadButtonChanges m_changes;
  std::vector<unsigned char> m_partial;  // the start of a record a read split
};
