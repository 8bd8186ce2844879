/*
 * Turns a resource name into a folded path: the name is normalized first, then tried as an
 * absolute or working-directory path, and only then looked up through FileUtils, whose answer is
 * normalized too.
 */
#include "engine/renderer/ResourcePath.h"

#include <sys/stat.h>

#include <vector>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Drops "." segments and folds "dir/.." so that two spellings of one file share a cache key.
std::string normalize(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    bool absolute = !path.empty() && path[0] == '/';
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (part == "..") {
            // A leading ".." has nothing to cancel: a relative path keeps it and an absolute one
            // drops it, so "../a" stays while "/../a" becomes "/a".
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

}  // namespace

std::string resolveResourcePath(const std::string& rawName) {
    if (rawName.empty()) return rawName;
    const std::string name = normalize(rawName);
    // An absolute path is returned without checking that it exists. "a/.." folds to an empty name,
    // where name[0] reads the null terminator, so it goes on to the lookup.
    if (name[0] == '/' || isFile(name)) return name;
    std::string found = FileUtils::getInstance()->fullPathForFilename(name);
    return found.empty() ? name : normalize(found);
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine
