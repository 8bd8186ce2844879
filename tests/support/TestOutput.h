// Where tests leave the pictures meant to be looked at: a folder inside the build folder
// (ZV_TEST_OUTPUT_DIR, set by zv_test), never the working folder, so that a test binary run by
// hand from the top of the tree leaves nothing in the sources.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// "<build folder>/<name>", made when missing, without a trailing '/'.
inline std::string testOutputFolder(const std::string& name) {
    const std::string folder = std::string(ZV_TEST_OUTPUT_DIR) + "/" + name;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace testing_support
