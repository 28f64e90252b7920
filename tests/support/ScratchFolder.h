#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

// A fresh folder under the system's temporary folder, removed with everything in it when the object goes.
class ScratchFolder {
 public:
  ScratchFolder() {
    static int counter = 0;
    const auto base = std::filesystem::temp_directory_path();
    do {
      m_path = base / ("naval-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    } while (std::filesystem::exists(m_path));
    std::filesystem::create_directories(m_path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder's path with a trailing slash, as resource folders are spelt.
  std::string Path() const { return m_path.string() + "/"; }
  // The full path of a file name inside the folder.
  std::string File(const std::string& name) const { return (m_path / name).string(); }
  // Writes text into the file at relative (making its folders) and returns the file's full path.
  std::string Write(const std::string& relative, const std::string& text) const {
    const auto file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  // The whole content of the file at path, byte for byte ("" when it cannot be read).
  static std::string Read(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path m_path;
};
