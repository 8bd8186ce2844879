/*
 * Formats the packed layout as two texts, a property list for the pictures and a BMFont
 * description for the glyphs. Both functions only build and return strings; saving them is up to
 * the caller. The rectangles are pixel positions on the same page, so both texts have to come from
 * the layout that the texture was assembled with.
 */
#include "tools/atlas_baker/SheetWriters.h"

#include <algorithm>
#include <sstream>

namespace tools {
namespace {

// Escapes what matters in element text; quotes would matter only inside attributes. Each input
// character is handled once, so the ampersand of an added entity is not escaped again: "a&b"
// becomes "a&amp;b".
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Position first, then size, in nested braces: x 4, y 8, width 192 and height 100 give
// "{{4,8},{192,100}}".
std::string rectText(const PackedRect& r) {
    return "{{" + std::to_string(r.x) + "," + std::to_string(r.y) + "},{" +
           std::to_string(r.width) + "," + std::to_string(r.height) + "}}";
}

std::string sizeText(int w, int h) {
    return "{" + std::to_string(w) + "," + std::to_string(h) + "}";
}

}  // namespace

std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureName,
                       int sheetWidth, int sheetHeight) {
    // Sorting a copy by name makes the text independent of the order in which the pictures were
    // painted and leaves the caller's list alone. Names become dictionary keys, so they need to be
    // unique.
    std::vector<SheetFrame> sorted = frames;
    std::sort(sorted.begin(), sorted.end(),
              [](const SheetFrame& a, const SheetFrame& b) { return a.name < b.name; });
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n"
        << "<dict>\n"
        << "    <key>frames</key>\n"
        << "    <dict>\n";
    // Frames are described as untrimmed and unrotated: the offset is zero, and the source
    // rectangle and source size both equal the packed size. A packer that trims or turns pictures
    // would need these values to come from the frame instead.
    for (const SheetFrame& f : sorted) {
        out << "        <key>" << escapeXml(f.name) << "</key>\n"
            << "        <dict>\n"
            << "            <key>frame</key>\n"
            << "            <string>" << rectText(f.rect) << "</string>\n"
            << "            <key>offset</key>\n"
            << "            <string>{0,0}</string>\n"
            << "            <key>rotated</key>\n"
            << "            <false/>\n"
            << "            <key>sourceColorRect</key>\n"
            << "            <string>" << rectText({0, 0, f.rect.width, f.rect.height})
            << "</string>\n"
            << "            <key>sourceSize</key>\n"
            << "            <string>" << sizeText(f.rect.width, f.rect.height) << "</string>\n"
            << "        </dict>\n";
    }
    // The sheet size must be that of the finished texture, since the frame rectangles are measured
    // in its pixels. Both texture keys carry the same name.
    out << "    </dict>\n"
        << "    <key>metadata</key>\n"
        << "    <dict>\n"
        << "        <key>format</key>\n"
        << "        <integer>2</integer>\n"
        << "        <key>realTextureFileName</key>\n"
        << "        <string>" << escapeXml(textureName) << "</string>\n"
        << "        <key>size</key>\n"
        << "        <string>" << sizeText(sheetWidth, sheetHeight) << "</string>\n"
        << "        <key>textureFileName</key>\n"
        << "        <string>" << escapeXml(textureName) << "</string>\n"
        << "    </dict>\n"
        << "</dict>\n"
        << "</plist>\n";
    return out.str();
}

// Glyph and rectangle are matched by index, so glyphRects needs an entry for each glyph, in the
// same order as font.glyphs.
std::string bmfontText(const BakedFont& font, const std::vector<PackedRect>& glyphRects,
                       const std::string& pageFile, int pageWidth, int pageHeight) {
    std::ostringstream out;
    int o = font.style.outline;
    out << "info face=\"" << font.face << "\" size=" << font.size
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
           "spacing="
        << 2 * kFrameBorder << "," << 2 * kFrameBorder << " outline=" << o << "\n";
    out << "common lineHeight=" << font.lineHeight << " base=" << font.base
        << " scaleW=" << pageWidth << " scaleH=" << pageHeight
        << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    // This id, the "pages=1" above and the "page=0" on each character line belong together; a
    // second page would mean changing all three.
    out << "page id=0 file=\"" << pageFile << "\"\n";
    out << "chars count=" << font.glyphs.size() << "\n";
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const Glyph& g = font.glyphs[i];
        // Place and size come from the packed rectangle, while the offsets and the advance come
        // from the baked glyph, because packing moves a glyph on the page but does not alter how
        // it is set in a line.
        const PackedRect& r = glyphRects[i];
        out << "char id=" << g.code << " x=" << r.x << " y=" << r.y << " width=" << r.width
            << " height=" << r.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    // The count is written even when there are no pairs, giving "kernings count=0" with no lines
    // after it.
    out << "kernings count=" << font.kernings.size() << "\n";
    for (const Kerning& k : font.kernings)
        out << "kerning first=" << k.first << " second=" << k.second << " amount=" << k.amount
            << "\n";
    return out.str();
}

}  // namespace tools
