// Readers the asset checks share: the Resources folder, whole files, PNG pixels, the
// sprite-sheet property list and the BMFont text file, parsed independently of the tools.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zvtest {

// The generated resources (engine::FileUtils::resourceRoot(): ZORVANE_RESOURCES made absolute,
// else the build's Resources beside or above the test binary).
std::string resourcesDir();
std::vector<uint8_t> readBytes(const std::string& path);

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool overlaps(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool inside(int width, int height) const {
        return x >= 0 && y >= 0 && x + w <= width && y + h <= height;
    }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight alpha
    bool loaded() const { return width > 0; }
    const uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};
Picture loadPng(const std::string& path);

struct SheetFrame {
    Rect frame;
    std::string offset, sourceSize, sourceColorRect;
    bool rotated = true;
};
struct Sheet {
    std::map<std::string, SheetFrame> frames;
    int format = 0;
    std::string textureFileName, realTextureFileName, size;
    std::string error;  // empty when the file parsed
};
// Parses a plist with libxml2; "{{x,y},{w,h}}" strings become rectangles.
Sheet loadSheet(const std::string& path);
bool parseRect(const std::string& text, Rect& out);

struct FontChar {
    Rect rect;
    int xoffset = 0, yoffset = 0, xadvance = 0, page = -1;
};
struct BitmapFont {
    std::map<std::string, std::string> info, common;  // key=value pairs of those lines
    std::vector<std::string> pages;                   // file of each page id
    int declaredChars = -1, declaredKernings = -1, kerningLines = 0;
    std::map<uint32_t, FontChar> chars;
    std::string error;
};
BitmapFont loadBitmapFont(const std::string& path);

}  // namespace zvtest
