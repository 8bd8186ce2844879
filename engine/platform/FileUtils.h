// File access for the engine: resource lookup through an ordered list of search paths, whole-file
// reads, the per-user data folder, and an atomic file write for tools and hosts.
// Game thread first, but every member is safe to call from loader threads too.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
  public:
    static FileUtils* getInstance();

    // Search paths, tried in order by fullPathForFilename. Each is stored absolute (a relative
    // one is taken from the working folder at the time of the call, as the shell would) with a
    // trailing '/'. The initial list holds one root, resourceRoot().
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;

    // An absolute name is returned as it is. A relative one is looked up below each search path
    // in turn; the first existing file wins. Empty string when no search path holds it.
    std::string fullPathForFilename(const std::string& name) const;
    // True when fullPathForFilename finds a regular file.
    bool isFileExist(const std::string& name) const;

    // Whole contents of a file (resolved through the search paths). Empty for a missing or
    // unreadable file; the reason is logged with the file name.
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // The per-user data folder, with a trailing '/': the one the app handed in with
    // setWritablePath, else ZORVANE_DATA_DIR when set, else $XDG_DATA_HOME/zorvane, else
    // ~/.local/share/zorvane. Created (with parents) when missing.
    std::string getWritablePath() const;
    // The app's own data folder (a phone app's files folder); empty goes back to the default.
    // Set it before anything opens the key/value store.
    void setWritablePath(const std::string& folder);

    // Writes `data` to `path` so that a reader sees either the old file or the whole new one,
    // never a part: temp file beside it, fsync, rename over the old file, fsync of the folder.
    // Returns false (and logs why) when any step fails; the old file is then untouched.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size);
    static bool writeFileAtomically(const std::string& path, const std::string& text) {
        return writeFileAtomically(path, text.data(), text.size());
    }

    // Rules behind the defaults, as pure functions so they can be checked case by case.
    // Resource root: `envResources` when non-empty, else <exeDir>/Resources when that folder
    // exists, else <exeDir>/../Resources.
    static std::string defaultResourceRoot(const char* envResources, const std::string& exeDir);
    // The generated resources of this process: defaultResourceRoot of ZORVANE_RESOURCES and the
    // executable's folder, made absolute. Tests and tools that open resource files by path use
    // it, so that they find the build's Resources beside or above their executable.
    static std::string resourceRoot();
    // `path` as the shell means it: an absolute path unchanged, a relative one below the
    // current working folder ("." segments dropped). Empty stays empty.
    static std::string absolutePath(const std::string& path);
    // Data folder (no trailing '/'): the first non-empty of ZORVANE_DATA_DIR,
    // XDG_DATA_HOME + "/zorvane", HOME + "/.local/share/zorvane"; "./zorvane-data" when none is
    // set.
    static std::string dataFolderFor(const char* zorvaneDataDir, const char* xdgDataHome,
                                     const char* home);
    // Folder of the running executable (from /proc/self/exe), without a trailing '/'.
    static std::string executableDir();
    // mkdir -p; true when the folder exists afterwards.
    static bool createDirectories(const std::string& path);

  private:
    FileUtils();

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;  // handed in by the app, else empty
    mutable std::unordered_map<std::string, std::string> _resolved;  // name -> full path
};

}  // namespace engine
