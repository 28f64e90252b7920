/*
 * Collects file paths from a folder tree, logging walk errors instead of throwing them.
 */
#include "Resources/ListFilesRecursive.h"

#include <filesystem>

#include "Core/Log.h"

std::vector<std::string> ListFilesRecursive(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code error;
  fs::recursive_directory_iterator walk(folder, error);
  if (error) {
    Log::CoreError("Folder \"" + folder + "\" cannot be listed: " + error.message());
    return files;
  }
  for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
    if (error) break;
    std::error_code statusError;
    // The separate error code keeps a failed status query from ending the walk; such an entry is
    // listed as a file.
    if (walk->is_directory(statusError)) continue;
    // Plain concatenation: folder needs its trailing slash, or "data/meshes" would give
    // "data/meshescube.obj".
    files.push_back(folder + walk->path().lexically_relative(folder).string());
  }
  // A failed increment turns walk into the end iterator, so the loop can finish without reaching
  // its own error check.
  if (error) Log::CoreError("Folder \"" + folder + "\" could not be walked completely: " + error.message());
  return files;
}
