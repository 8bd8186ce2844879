/*
 * Turns a text palette into a map from name to colour and answers lookups from it. load() empties
 * the map and the list of unknown names before reading, so lookups belong after it. An unknown
 * name does not stop the painting: color() notes it and returns a stand-out colour, and the caller
 * asks missing() once the painting is done.
 */
#include "tools/atlas_baker/Palette.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace tools {
namespace {

// Takes "#RRGGBB" or "#RRGGBBAA" and leaves out untouched on failure. The digits are checked first
// because std::stoul throws on text without a number and stops quietly at a bad digit. "#FF000080"
// gives red with alpha 128 / 255, about 0.5.
bool parseHexColour(const std::string& text, Rgba& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    unsigned long value = std::stoul(text.substr(1, 6), nullptr, 16);
    float alpha = text.size() == 9 ? std::stoul(text.substr(7, 2), nullptr, 16) / 255.0f : 1.0f;
    out = hex(static_cast<uint32_t>(value), alpha);
    return true;
}

}  // namespace

bool Palette::load(const std::string& path, std::string& error) {
    path_ = path;
    colors_.clear();
    missing_.clear();
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open the palette";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string name, colour, extra;
        if (!(words >> name) || name[0] == '#') continue;  // blank line or comment
        Rgba value;
        if (!(words >> colour) || !parseHexColour(colour, value) || (words >> extra)) {
            error = path + ":" + std::to_string(number) + ": expected 'name #RRGGBB' but found '" +
                    line + "'";
            return false;
        }
        // emplace keeps the first entry and reports the clash, so a repeated name fails the load
        // instead of silently replacing a colour.
        if (!colors_.emplace(name, value).second) {
            error = path + ":" + std::to_string(number) + ": colour '" + name + "' given twice";
            return false;
        }
    }
    return true;
}

Rgba Palette::color(const std::string& name) const {
    auto found = colors_.find(name);
    if (found != colors_.end()) return found->second;
    // A linear search keeps the names in the order asked and lists each one once.
    if (std::find(missing_.begin(), missing_.end(), name) == missing_.end())
        missing_.push_back(name);
    return {1, 0, 1, 1};
}

Rgba Palette::color(const std::string& name, float alpha) const {
    return withAlpha(color(name), alpha);
}

}  // namespace tools
