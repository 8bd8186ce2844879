// Writing tool output without leaving half-written files: bytes go to a temporary file beside
// the target, which is renamed over it only when the whole write succeeded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Creates the parent folders and writes the file atomically. On failure returns false and
// puts a message naming the file into `error`.
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error);
bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error);

// Reads a whole file; false (with a message naming the file) when it cannot be read.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace tools
