/*
 * Turns resource names into full paths, reads whole files, picks the per-user data folder and
 * replaces files atomically. Reads go through fullPathForFilename, which tries the search paths in
 * order and remembers the answer in a cache; changing the search paths empties that cache. One
 * mutex guards the search paths, the cache and the app's data folder, while opening and reading
 * files and creating folders happen outside it. Failed reads and writes are logged here and
 * reported as empty data or false, not thrown.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool isDirectory(const std::string& path) {
    // stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
    // examined counts as not being one.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Lets lookups join root and name by plain concatenation. An empty path stays empty, as a lone '/'
// would turn it into the filesystem root.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool nonEmpty(const char* value) {
    return value && *value;
}

// Purely textual: "a/b" gives "a", "/b" gives "/", and "b" gives ".". A trailing slash ends the
// folder part, so "a/b/" gives "a/b".
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write(2) until everything is out or an error other than EINTR.
bool writeAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // write may accept only part of the buffer, so the loop moves on by the number of bytes
        // taken and tries the rest.
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() {
    _searchPaths.push_back(withTrailingSlash(resourceRoot()));
}

std::string FileUtils::resourceRoot() {
    return absolutePath(defaultResourceRoot(std::getenv("ZORVANE_RESOURCES"), executableDir()));
}

std::string FileUtils::absolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char buffer[PATH_MAX];
    // Without a working folder there is nothing to prepend, so the path comes back still relative.
    if (!::getcwd(buffer, sizeof buffer)) return path;
    std::string out = buffer;
    size_t start = 0;
    // Appends the path segment by segment, skipping empty and "." ones: below /w, "./a//b/"
    // becomes "/w/a/b/". A ".." segment is kept as it is and left for the system to resolve. The
    // check on out.back() avoids a double slash when the working folder is "/".
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (!part.empty() && part != ".") out += (out.back() == '/' ? "" : "/") + part;
        start = slash + 1;
    }
    if (!path.empty() && path.back() == '/') out += '/';
    return out;
}

std::string FileUtils::defaultResourceRoot(const char* envResources, const std::string& exeDir) {
    if (nonEmpty(envResources)) return envResources;
    std::string beside = exeDir + "/Resources";
    if (isDirectory(beside)) return beside;
    // The last choice is returned without testing that it exists; lookups below it then simply
    // find nothing.
    return exeDir + "/../Resources";
}

std::string FileUtils::dataFolderFor(const char* zorvaneDataDir, const char* xdgDataHome,
                                     const char* home) {
    // An empty variable is treated like an unset one, so it cannot produce a path such as
    // "/zorvane" at the filesystem root.
    if (nonEmpty(zorvaneDataDir)) return zorvaneDataDir;
    if (nonEmpty(xdgDataHome)) return std::string(xdgDataHome) + "/zorvane";
    if (nonEmpty(home)) return std::string(home) + "/.local/share/zorvane";
    return "./zorvane-data";
}

std::string FileUtils::executableDir() {
    char buffer[PATH_MAX];
    // readlink does not terminate the string, so the returned length sets its end.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    return folderOf(std::string(buffer, size_t(n)));
}

bool FileUtils::createDirectories(const std::string& path) {
    if (path.empty()) return false;
    if (isDirectory(path)) return true;
    std::string parent = folderOf(path);
    // Creates the parents first by recursion. folderOf gives "." or "/" at the top of a path, and
    // stopping there ends the recursion.
    if (parent != path && parent != "." && parent != "/" && !createDirectories(parent))
        return false;
    // EEXIST is accepted because another thread or process may have made the folder since the
    // check above. It is also reported when a plain file has the name, so the final isDirectory
    // decides.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    return isDirectory(path);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::string entry = withTrailingSlash(absolutePath(path));
    if (front)
        _searchPaths.insert(_searchPaths.begin(), entry);
    else
        _searchPaths.push_back(entry);
    // A new path, above all one at the front, can change which root wins for a name already
    // cached.
    _resolved.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.clear();
    for (const auto& path : paths) _searchPaths.push_back(withTrailingSlash(absolutePath(path)));
    _resolved.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name[0] == '/') return name;
    std::lock_guard<std::mutex> lock(_mutex);
    // While the cached file exists it wins, even if a file of the same name has since appeared
    // below an earlier root.
    auto cached = _resolved.find(name);
    // A cached answer stays good only while the file is still there.
    if (cached != _resolved.end() && isRegularFile(cached->second)) return cached->second;
    for (const auto& root : _searchPaths) {
        std::string candidate = root + name;
        if (isRegularFile(candidate)) {
            _resolved[name] = candidate;
            return candidate;
        }
    }
    _resolved.erase(name);
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    // Tests again because an absolute name comes back from fullPathForFilename without any check.
    return !full.empty() && isRegularFile(full);
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) {
        log("FileUtils: '%s' not found in any search path", name.c_str());
        return {};
    }
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("FileUtils: cannot open '%s': %s", full.c_str(), std::strerror(errno));
        return {};
    }
    std::vector<uint8_t> data;
    struct stat st;
    // The size only saves reallocations. The loop below reads until end of file, so a file that
    // changes length or reports size 0 is still read in full.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) data.reserve(size_t(st.st_size));
    uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            log("FileUtils: cannot read '%s': %s", full.c_str(), std::strerror(errno));
            // Drops what was read so far, so a caller never takes a partial file for a whole one.
            // An empty result can still mean either a failure or an empty file.
            data.clear();
            break;
        }
        if (n == 0) break;
        data.insert(data.end(), chunk, chunk + n);
    }
    ::close(fd);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<uint8_t> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

void FileUtils::setWritablePath(const std::string& folder) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Trailing slashes are then removed, but a lone "/" stays: reducing it to an empty string
    // would select the default folder.
    _writablePath = folder;
    while (_writablePath.size() > 1 && _writablePath.back() == '/') _writablePath.pop_back();
}

std::string FileUtils::getWritablePath() const {
    std::string folder;
    {
        // The lock covers only the copy, so creating folders and logging do not hold up other
        // threads.
        std::lock_guard<std::mutex> lock(_mutex);
        folder = _writablePath;
    }
    if (folder.empty())
        folder = dataFolderFor(std::getenv("ZORVANE_DATA_DIR"), std::getenv("XDG_DATA_HOME"),
                               std::getenv("HOME"));
    // A failure is only logged and the path is still returned, so the caller's own file operations
    // will show the error.
    if (!createDirectories(folder))
        log("FileUtils: cannot create the data folder '%s': %s", folder.c_str(),
            std::strerror(errno));
    return withTrailingSlash(folder);
}

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size) {
    // Process id and counter keep the names of concurrent writers apart, and O_EXCL below refuses
    // a name already taken. The temp file stands beside the target because rename cannot cross
    // filesystems.
    static std::atomic<unsigned> counter{0};
    std::string temp =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot create '%s': %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    // The contents must reach the disk before the rename; otherwise a crash could leave the final
    // name on an incomplete file.
    bool written = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Saved at once because close may overwrite errno before the message is logged.
    int writeErrno = errno;
    // Some filesystems report a failed write only on close, so an error here also counts as a
    // failed write.
    if (::close(fd) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        log("FileUtils: cannot write '%s': %s", temp.c_str(), std::strerror(writeErrno));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        log("FileUtils: cannot move '%s' to '%s': %s", temp.c_str(), path.c_str(),
            std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself becomes durable once the folder's entry is on disk.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
