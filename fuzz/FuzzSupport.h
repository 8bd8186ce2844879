// Helpers shared by the fuzz targets: a property check that aborts (so libFuzzer and the replay
// driver record the input as a crash), the input as text, and a scratch file for readers that
// only take a path.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// Aborts with a message when a property of the reader does not hold.
inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

inline std::string text(const uint8_t* data, size_t size) {
    return size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

// One file per process in a private temp folder, rewritten for every input.
class ScratchFile {
  public:
    explicit ScratchFile(const std::string& name) {
        char pattern[] = "/tmp/zv-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        _folder = made ? made : "/tmp";
        _path = _folder + "/" + name;
    }
    ~ScratchFile() {
        std::remove(_path.c_str());
        if (_folder != "/tmp") ::rmdir(_folder.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the file's contents; the path of the file.
    const std::string& write(const uint8_t* data, size_t size) {
        FILE* f = std::fopen(_path.c_str(), "wb");
        check(f != nullptr, "the scratch file can be written");
        if (size) check(std::fwrite(data, 1, size, f) == size, "the scratch file takes the input");
        std::fclose(f);
        return _path;
    }
    const std::string& folder() const { return _folder; }

  private:
    std::string _folder, _path;
};

}  // namespace fuzz
