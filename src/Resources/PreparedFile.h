#pragma once

// What an importer read and decoded from a file ahead of its import, possibly on another thread.
class PreparedFile {
 public:
  virtual ~PreparedFile() = default;
};
