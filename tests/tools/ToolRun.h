// Running the asset tools from a test: a scratch folder removed afterwards, the command's
// exit status and its error output, and a byte-for-byte comparison of two folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zvtest {

class ScratchDir {
  public:
    explicit ScratchDir(const std::string& label);
    ~ScratchDir();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

struct RunResult {
    int status = -1;
    std::string errorOutput;
};

// Runs program with the arguments (each quoted for the shell) and captures stderr.
RunResult runTool(const std::string& program, const std::vector<std::string>& args,
                  const ScratchDir& scratch);

// Regular files below a folder, as paths relative to it, sorted.
std::vector<std::string> filesBelow(const std::filesystem::path& root);

}  // namespace zvtest
