// Temporary folders for tests: one fresh folder per test (removed with everything in it at the
// end), or one per test process for files that several tests share. Every folder made here is
// removed when the test process ends, so that none stays behind in the system's temporary
// folder (CTest runs each test case in a process of its own).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

// The folders made by this process, removed with everything in them when it ends.
class MadeFolders {
  public:
    ~MadeFolders() {
        for (const std::string& folder : _folders) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
    void add(const std::string& folder) { _folders.push_back(folder); }

  private:
    std::vector<std::string> _folders;
};

inline MadeFolders& madeFolders() {
    static MadeFolders folders;
    return folders;
}

// A new folder "/tmp/<prefix>-XXXXXX" (the bare "/tmp" when it cannot be made), removed at the
// latest when the process ends.
inline std::string makeTempFolder(const std::string& prefix) {
    MadeFolders& made = madeFolders();  // made first, so it outlives the callers' statics
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return "/tmp";
    made.add(pattern);
    return pattern;
}

// One folder for the whole test process, made on first use, with a trailing '/'.
inline const std::string& processTempFolder() {
    static const std::string folder = makeTempFolder("zv-test") + "/";
    return folder;
}

// Writes `bytes` to `path` whole; false when the file cannot be written.
inline bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

class TempFolder {
  public:
    TempFolder() : _path(makeTempFolder("zv-test")) {}
    ~TempFolder() {
        std::error_code ignored;
        if (_path != "/tmp") std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const {
        writeFile(file(name), bytes);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::string _path;
};

}  // namespace testing_support
