#pragma once

#include <string>
#include <vector>

// Every entry under folder and its sub-folders that is not itself a folder, in walk order, each spelt as
// folder followed by its path relative to folder ("data/meshes/" + "cube.obj"). Links to folders are not
// followed. A folder that does not exist or cannot be walked gives what was found so far and is logged.
std::vector<std::string> ListFilesRecursive(const std::string& folder);
