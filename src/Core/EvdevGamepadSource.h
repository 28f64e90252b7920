#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Core/EvdevPadReader.h"
#include "Core/IGamepadSource.h"

// Pads as another source (the window library) reads them, with each mapped gamepad's buttons taken from its
// Linux event device instead, where that device can be read: the window library reports only the level at
// each poll, so a button pressed and released between two polls would be lost. A pad is matched to the first
// event device of the same name that no other pad holds, in folder order, the order the window library
// numbers its joysticks in. Without a readable device the other source's readings pass unchanged.
class EvdevGamepadSource final : public IGamepadSource {
 public:
  // The kernel's name of a pad the window library maps as a gamepad, "" for any other pad.
  using PadName = std::function<std::string(int pad)>;

  // Reads presence and axes from levels, and looks for event devices in deviceFolder.
  EvdevGamepadSource(std::unique_ptr<IGamepadSource> levels, PadName padName,
                     std::string deviceFolder = "/dev/input");

  // The other source's reading, with the matched device's button levels and changes since the last poll.
  bool Read(int pad, GamepadReading& reading) override;

  // Puts the levels and changes reader has read into reading's buttons in the game's layout.
  static void Overlay(EvdevPadReader& reader, GamepadReading& reading);

 private:
  struct Match {
    std::string name;  // of the pad the device was looked for; "" while none was looked for
    std::string path;
    std::unique_ptr<EvdevPadReader> reader;
  };

  void Find(Match& match, const std::string& name);
  bool IsHeld(const std::string& path) const;

  std::unique_ptr<IGamepadSource> m_levels;
  PadName m_padName;
  std::string m_deviceFolder;
  std::array<Match, kPadCount> m_matches;
  bool m_reportedMissing = false;
};
