/*
 * Runs a command line tool through the shell inside a temporary folder and hands back its exit
 * status and error text. A ScratchDir must outlive the runs that use it, since its destructor
 * deletes the folder with all that the tool wrote there.
 */
#include "tests/tools/ToolRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zvtest {

ScratchDir::ScratchDir(const std::string& label) {
    // The process id keeps test processes running side by side apart. Within one process a
    // repeated label means the same folder, which is emptied again here.
    path_ = std::filesystem::temp_directory_path() /
            ("zv_tools_" + label + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, ec);
}

namespace {

std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and
    // reopens it: it's becomes 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

RunResult runTool(const std::string& program, const std::vector<std::string>& args,
                  const ScratchDir& scratch) {
    std::string errors = (scratch.path() / "stderr.txt").string();
    std::string command = shellQuoted(program);
    for (const std::string& a : args) command += " " + shellQuoted(a);
    command += " 2>" + shellQuoted(errors);
    RunResult result;
    int raw = std::system(command.c_str());
    // -1 stands for a command that could not be started or did not exit normally.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    result.errorOutput = text.str();
    // Removed so that a test listing the scratch folder finds just the tool's own files.
    std::filesystem::remove(errors);
    return result;
}

std::vector<std::string> filesBelow(const std::filesystem::path& root) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(root)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            out.push_back(std::filesystem::relative(entry.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace zvtest
