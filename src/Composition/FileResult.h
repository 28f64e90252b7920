#pragma once

#include <string>

// Outcome of loading or saving a file: success, or the line that was logged for the failure.
struct FileResult {
  // "<path>: <reason>" when the operation failed; empty on success.
  std::string error;

  // True when the operation succeeded.
  bool Ok() const { return error.empty(); }
  // Same as Ok(), for if (object.LoadFromFile(path)).
  explicit operator bool() const { return Ok(); }
};
