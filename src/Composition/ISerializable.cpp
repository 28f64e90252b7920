#include "Composition/ISerializable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <typeinfo>

#include "Core/Log.h"
#include "Core/TypeName.h"

namespace {
FileResult Failure(const std::string& path, const std::string& reason) {
  FileResult result{path + ": " + reason};
  Log::CoreError(result.error);
  return result;
}

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Infinities and NaN are written as null and so read back as missing: say where that happens.
void WarnNonFinite(const nlohmann::json& value, const std::string& where, const std::string& path) {
  if (value.is_number_float() && !std::isfinite(value.get<double>())) {
    Log::CoreWarn(path + ": " + (where.empty() ? "/" : where) + " is not a finite number and is saved as null");
  } else if (value.is_object()) {
    for (const auto& item : value.items()) WarnNonFinite(item.value(), where + "/" + item.key(), path);
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) WarnNonFinite(value[i], where + "/" + std::to_string(i), path);
  }
}

// Closes a file after a failed call, keeping that call's errno; always false.
bool CloseAfterFailure(int file) {
  const int error = errno;
  ::close(file);
  errno = error;
  return false;
}

// Writes the whole text to a new file, with the given permissions if any, and flushes it to the disk;
// false with errno set on failure.
bool WriteWholeFile(const std::string& path, const std::string& text, std::optional<mode_t> mode) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file < 0) return false;
  if (mode && ::fchmod(file, *mode) != 0) return CloseAfterFailure(file);
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = ::write(file, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return CloseAfterFailure(file);
    written += static_cast<size_t>(count);
  }
  if (::fsync(file) != 0) return CloseAfterFailure(file);
  return ::close(file) == 0;
}
}  // namespace

std::string& ISerializable::CurrentFile() {
  static std::string path;
  return path;
}

const std::string& ISerializable::FileBeingRead() { return CurrentFile(); }

void ISerializable::ToJsonWithType(nlohmann::json& value) {
  value["Rtti Type"] = GetCleanTypeName(typeid(*this));
  ToJson(value);
}

FileResult ISerializable::LoadFromFile(const std::string& path) {
  std::ifstream stream(path);
  if (!stream.is_open() || !stream.good()) return Failure(path, "cannot open the file");
  nlohmann::json value;
  try {
    // The stream reader stops after one complete value; whatever follows it is not examined.
    // A read error (the path names a directory, say) comes out of the stream buffer as an exception too.
    stream >> value;
  } catch (const std::exception& error) {
    return Failure(path, error.what());
  }
  // Readers that report a bad value name the file; nested loads (archetypes spawned meanwhile) restore it.
  struct FileBeingReadScope {
    explicit FileBeingReadScope(const std::string& path) : saved(CurrentFile()) { CurrentFile() = path; }
    ~FileBeingReadScope() { CurrentFile() = saved; }
    std::string saved;
  } scope(path);
  try {
    Clear();
    FromJson(value);
  } catch (const std::exception& error) {
    return Failure(path, error.what());
  }
  return {};
}

FileResult ISerializable::SaveToFile(const std::string& path) {
  std::string text;
  try {
    nlohmann::json value;
    ToJsonWithType(value);
    WarnNonFinite(value, "", path);
    text = value.dump(4);
  } catch (const std::exception& error) {
    return Failure(path, error.what());
  }
  // The replacement keeps the permissions of the file it replaces.
  struct stat old {};
  std::optional<mode_t> mode;
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
  const std::string temporaryPath = path + ".tmp";
  if (!WriteWholeFile(temporaryPath, text, mode)) {
    const std::string reason = SystemError(("cannot write " + temporaryPath).c_str());
    std::remove(temporaryPath.c_str());
    return Failure(path, reason);
  }
  if (std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
    const std::string reason = SystemError("cannot replace the file");
    std::remove(temporaryPath.c_str());
    return Failure(path, reason);
  }
  return {};
}
