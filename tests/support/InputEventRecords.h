#pragma once

#include <linux/input.h>

#include <vector>

// Records as a Linux event device gives them, for feeding a pad reader through a pipe or a file.
struct InputEventRecord {
  unsigned short type;
  unsigned short code;
  int value;
};

// The records as the bytes of consecutive struct input_event.
inline std::vector<unsigned char> InputEventBytes(const std::vector<InputEventRecord>& records) {
  std::vector<unsigned char> bytes;
  for (const InputEventRecord& record : records) {
    input_event event{};
    event.type = record.type;
    event.code = record.code;
    event.value = record.value;
    const auto* raw = reinterpret_cast<const unsigned char*>(&event);
    bytes.insert(bytes.end(), raw, raw + sizeof event);
  }
  return bytes;
}

// A button's press (1), release (0) or key repeat (2).
inline InputEventRecord KeyRecord(unsigned short code, int value) { return {EV_KEY, code, value}; }
// An absolute axis such as a hat.
inline InputEventRecord AxisRecord(unsigned short code, int value) { return {EV_ABS, code, value}; }
// The end of one report of the device.
inline InputEventRecord ReportRecord() { return {EV_SYN, SYN_REPORT, 0}; }
