// The one palette every picture of the sheet is painted from, read from a text file of
// "name #RRGGBB" lines (assets/art/palette.txt), so colours change without touching code.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/imaging/Image.h"

namespace tools {

class Palette {
  public:
    // Reads the file; false with a message naming the file and line when it is malformed.
    bool load(const std::string& path, std::string& error);

    // The named colour; a missing name is recorded (see missing()) and paints magenta.
    Rgba color(const std::string& name) const;
    Rgba color(const std::string& name, float alpha) const;

    // Names asked for but not in the file, in the order first asked.
    const std::vector<std::string>& missing() const { return missing_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::map<std::string, Rgba> colors_;
    mutable std::vector<std::string> missing_;
};

}  // namespace tools
