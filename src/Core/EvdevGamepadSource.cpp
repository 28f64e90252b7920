/*
 * Combines two views of a pad: m_levels decides whether it is connected and fills the reading,
 * then a matching event device replaces the buttons and supplies the changes between reads.
 * Devices are matched by pad name, and each pad keeps its match until its name changes or m_levels
 * stops reading it.
 */
#include "Core/EvdevGamepadSource.h"

#include <algorithm>
#include <filesystem>

#include "Core/Log.h"

namespace {
// "event" and a number: the kernel's names of event devices.
bool IsEventDeviceName(const std::string& file) {
  const std::string prefix = "event";
  // "event12" passes; "event" alone fails the size test and "event1a" the digit test.
  return file.size() > prefix.size() && file.compare(0, prefix.size(), prefix) == 0 &&
         std::all_of(file.begin() + static_cast<std::ptrdiff_t>(prefix.size()), file.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

EvdevGamepadSource::EvdevGamepadSource(std::unique_ptr<IGamepadSource> levels, PadName padName,
                                       std::string deviceFolder)
    : m_levels(std::move(levels)), m_padName(std::move(padName)), m_deviceFolder(std::move(deviceFolder)) {}

bool EvdevGamepadSource::Read(int pad, GamepadReading& reading) {
  if (pad < 0 || pad >= kPadCount || !m_levels) return false;
  Match& match = m_matches[pad];
  if (!m_levels->Read(pad, reading)) {
    match = Match{};
    return false;
  }
  const std::string name = m_padName ? m_padName(pad) : std::string();
  if (name != match.name) {
    // Cleared before the search, so this pad's old device no longer counts as held and can be
    // found again.
    match = Match{};
    if (!name.empty()) Find(match, name);
  }
  if (match.reader) {
    const bool readable = match.reader->Read();
    // Overlaid even when the read failed, so the final releases still reach the caller; later
    // reads keep the buttons from m_levels.
    Overlay(*match.reader, reading);
    if (!readable) match.reader.reset();  // unplugged: its buttons were released above
  }
  return true;
}

void EvdevGamepadSource::Overlay(EvdevPadReader& reader, GamepadReading& reading) {
  if (reading.buttons.size() < static_cast<size_t>(kPadButtonCount)) reading.buttons.resize(kPadButtonCount);
  for (int button = 0; button < kPadButtonCount; ++button)
    reading.buttons[button] = reader.IsDown(static_cast<PadButton>(button));
  reading.changes = reader.TakeChanges();
}

void EvdevGamepadSource::Find(Match& match, const std::string& name) {
  // Stored before the search, so a name without a device is not searched for again on every read.
  match.name = name;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(m_deviceFolder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string path = entry->path().string();
    // Skipping held devices gives two pads of the same name a device each.
    if (!IsEventDeviceName(entry->path().filename().string()) || IsHeld(path)) continue;
    std::unique_ptr<EvdevPadReader> reader = EvdevPadReader::Open(path);
    if (reader && reader->Name() == name) {
      match.path = path;
      match.reader = std::move(reader);
      return;
    }
  }
  // Logged once per source, whichever pad is first to go without a device.
  if (!m_reportedMissing)
    Log::CoreInfo("Pad \"" + name + "\" has no readable event device under \"" + m_deviceFolder +
                  "\"; its buttons are read once a frame, so a tap shorter than a frame can be missed");
  m_reportedMissing = true;
}

bool EvdevGamepadSource::IsHeld(const std::string& path) const {
  return std::any_of(m_matches.begin(), m_matches.end(),
                     [&](const Match& match) { return match.reader && match.path == path; });
}
