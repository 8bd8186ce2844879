// Finds a resource file by the name the game uses ("plist/img.plist"): an absolute or
// working-directory path as it is, otherwise through FileUtils' search paths. Names are folded
// so that two spellings of one file share one cache key in the texture and font caches.
#pragma once

#include <string>

namespace engine {

// The full path of an existing file ("." and "dir/.." folded), or the folded name when it
// exists nowhere.
std::string resolveResourcePath(const std::string& name);
// The directory part of a path, with its trailing slash ("" for a bare name).
std::string directoryOf(const std::string& path);

}  // namespace engine
