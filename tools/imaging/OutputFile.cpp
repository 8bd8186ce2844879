/*
 * Target files are replaced in one step: bytes go to a sibling file, which is renamed over the
 * target once it has closed without error. Filesystem calls report through an error code instead
 * of throwing, so the failures tested here come back as false plus a message. The reader does the
 * reverse, gathering a file into a vector in blocks.
 */
#include "tools/imaging/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tools {

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) {
        error = path + ": cannot create folder: " + ec.message();
        return false;
    }
    std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = temporary + ": cannot open for writing: " + std::strerror(errno);
        return false;
    }
    // An empty vector may have a null data pointer, so fwrite is skipped and an empty file
    // results.
    bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered bytes, so a full disk may only show up here. It runs even after a
    // failed write, to release the handle.
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = temporary + ": write failed";
        std::remove(temporary.c_str());
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        error = path + ": cannot replace: " + ec.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    return writeFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    // Cleared only after the open succeeds: a failed open leaves the caller's bytes alone, a read
    // error leaves the part read so far.
    bytes.clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 both at the end and on an error. Only ferror tells them apart, and it must
    // be asked before fclose.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) error = path + ": read error";
    return !failed;
}

}  // namespace tools
