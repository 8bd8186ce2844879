// Finds a resource file by the name the game uses ("plist/img.plist"): an absolute or
// working-directory path as it is, otherwise below the resource root (ZORVANE_RESOURCES).
#pragma once

#include <string>

namespace engine {

// The full path of an existing file ("." and "dir/.." folded), or the folded name when it
// exists nowhere.
std::string resolveResourcePath(const std::string& name);
// Overrides the resource root; an empty root falls back to ZORVANE_RESOURCES.
void setResourceRoot(const std::string& root);
// The directory part of a path, with its trailing slash ("" for a bare name).
std::string directoryOf(const std::string& path);

}  // namespace engine
