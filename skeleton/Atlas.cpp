/*
 * Reads the atlas text line by line into one texture entry and a list of named rectangles,
 * checking each line before it is accepted. The order matters: version first, then the texture,
 * then the regions, whose bounds are checked against the texture's size. The first error stops the
 * parse with a message that carries file and line. Loading from disk only adds opening the file
 * and placing the texture path in the atlas's folder.
 */
#include "skeleton/Atlas.h"

#include <fstream>
#include <sstream>

#include "engine/renderer/ResourcePath.h"

namespace skeleton {

namespace {

// Largest texture side we accept; anything bigger is a typo, not a picture.
constexpr int MAX_TEXTURE_SIDE = 8192;

// Takes the next word only if all of it is a number: "12px" converts just 2 of its 4 characters
// and is refused. Words that are no number, or overflow a long, make stol throw, which also ends
// as false. The limit of a million either way keeps sums such as x + width well inside an int.
bool readInt(std::istringstream& in, int& value) {
    std::string word;
    if (!(in >> word)) return false;
    size_t used = 0;
    try {
        long v = std::stol(word, &used);
        if (used != word.size() || v < -1000000 || v > 1000000) return false;
        value = static_cast<int>(v);
    } catch (...) {
        return false;
    }
    return true;
}

// Consumes a word if there is one, so it belongs last in a line's checks; a surplus word makes the
// line invalid.
bool atEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

}  // namespace

bool Atlas::parse(const std::string& text, const std::string& fileName, std::string& error) {
    // Everything from an earlier parse is dropped first, so one object can be parsed again.
    _textureName.clear();
    _texturePath.clear();
    _textureWidth = _textureHeight = 0;
    _regions.clear();

    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    bool sawVersion = false;
    // Empties the regions and the texture name so that lookups find nothing from a half-read text.
    // Returning false lets callers write `return fail(...)`. After the loop the number reported is
    // that of the last line read, or 0 for empty text.
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + what;
        _regions.clear();
        _textureName.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream in(line);
        std::string keyword;
        // Blank and '#' lines are skipped but already counted, so messages match the file's own
        // numbering. They may also stand before the version line.
        if (!(in >> keyword) || keyword[0] == '#') continue;
        if (!sawVersion) {
            int version = 0;
            if (keyword != "atlas" || !readInt(in, version) || !atEnd(in))
                return fail("the first line must be \"atlas <version>\"");
            if (version != VERSION)
                return fail("atlas version " + std::to_string(version) +
                            " is not supported (this reader knows version " +
                            std::to_string(VERSION) + ")");
            sawVersion = true;
        } else if (keyword == "texture") {
            // A non-empty name doubles as the mark that the texture line has been seen, here and
            // in the region branch.
            if (!_textureName.empty()) return fail("a second texture line (one texture per atlas)");
            if (!(in >> _textureName) || !readInt(in, _textureWidth) ||
                !readInt(in, _textureHeight) || !atEnd(in))
                return fail("expected \"texture <file> <width> <height>\"");
            if (_textureWidth <= 0 || _textureHeight <= 0 || _textureWidth > MAX_TEXTURE_SIDE ||
                _textureHeight > MAX_TEXTURE_SIDE)
                return fail("texture size " + std::to_string(_textureWidth) + " x " +
                            std::to_string(_textureHeight) + " is out of range");
        } else if (keyword == "region") {
            if (_textureName.empty()) return fail("region before the texture line");
            AtlasRegion r;
            if (!(in >> r.name) || !readInt(in, r.x) || !readInt(in, r.y) ||
                !readInt(in, r.width) || !readInt(in, r.height) || !atEnd(in))
                return fail("expected \"region <name> <x> <y> <width> <height>\"");
            if (r.width <= 0 || r.height <= 0)
                return fail("region \"" + r.name + "\" has an empty rectangle");
            // The far edge may touch the texture's edge: on a 256 pixel wide texture x 200 with
            // width 56 fits, with width 57 it fails.
            if (r.x < 0 || r.y < 0 || r.x + r.width > _textureWidth ||
                r.y + r.height > _textureHeight)
                return fail("region \"" + r.name + "\" lies outside the " +
                            std::to_string(_textureWidth) + " x " + std::to_string(_textureHeight) +
                            " texture");
            // Names are unique, so a lookup by name has one possible answer.
            if (findRegion(r.name)) return fail("region \"" + r.name + "\" is defined twice");
            _regions.push_back(r);
        } else {
            return fail("unknown line \"" + keyword + "\"");
        }
    }
    if (!sawVersion) return fail("empty atlas (no \"atlas <version>\" line)");
    if (_textureName.empty()) return fail("no texture line");
    if (_regions.empty()) return fail("no regions");
    _texturePath = _textureName;
    return true;
}

bool Atlas::loadFile(const std::string& path, std::string& error) {
    const std::string full = engine::resolveResourcePath(path);
    std::ifstream file(full, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the atlas file";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // Messages carry the path as the caller gave it, not the resolved one used to open the file.
    if (!parse(text.str(), path, error)) return false;
    _texturePath = engine::directoryOf(full) + _textureName;
    return true;
}

// A linear search. The pointer leads into the region list, so another parse of this atlas makes it
// invalid.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& r : _regions)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace skeleton
