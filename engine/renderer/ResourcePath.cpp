#include "engine/renderer/ResourcePath.h"

#include <sys/stat.h>

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::string& resourceRoot() {
    static std::string root;
    return root;
}

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string resolveResourcePath(const std::string& name) {
    if (name.empty() || name[0] == '/' || isFile(name)) return name;
    std::string root = resourceRoot();
    if (root.empty()) {
        const char* env = std::getenv("ZORVANE_RESOURCES");
        if (env) root = env;
    }
    if (!root.empty()) {
        std::string full = root + (root.back() == '/' ? "" : "/") + name;
        if (isFile(full)) return full;
    }
    return name;
}

void setResourceRoot(const std::string& root) {
    resourceRoot() = root;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine
