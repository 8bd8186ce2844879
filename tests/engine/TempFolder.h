// A fresh folder under the system temp dir for one test, removed with everything in it at the end.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace testing_support {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = "/tmp/zv-test-XXXXXX";
        char* made = ::mkdtemp(pattern.data());
        _path = made ? made : "/tmp";
    }
    ~TempFolder() {
        std::string command = "rm -rf '" + _path + "'";
        if (_path != "/tmp") (void)std::system(command.c_str());
    }
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(file(name), std::ios::binary);
        out << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::string _path;
};

}  // namespace testing_support
