/*
 * Reads text .fnt bitmap fonts and answers glyph, kerning and metric queries from them. The loader
 * resolves the path, looks in a process-wide map and, on a first request, feeds the file's text to
 * the parser. The parser splits one line at a time into a tag and fields, reads the fields through
 * a small checked reader, and fills the glyph and kerning tables. The page picture is loaded last,
 * since its name comes from the parsed text. Lookups afterwards read tables that no longer change.
 */
#include "engine/2d/BMFontConfiguration.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/ResourcePath.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

// One key=value pair, with the surrounding quotes already removed from the value.
struct Field {
    std::string key, value;
};

// Counting '\r' as space makes CRLF files work: getline cuts at '\n' and the '\r' left at the end
// is skipped like a trailing blank.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits `tag key=value key="quoted value" ...`; false on a token without '=' or an open quote.
// A quoted value ends at the first quote followed by a space or the end of the line: the tools
// write the glyph of the double quote as letter=""" without escaping it.
bool splitLine(const std::string& line, std::string& tag, std::vector<Field>& fields,
               std::string& error) {
    // The index i is shared by the whole function and moves forward through the line; skipSpace
    // captures it by reference, so calling it advances the scan.
    size_t i = 0, n = line.size();
    auto skipSpace = [&] {
        while (i < n && isSpace(line[i])) ++i;
    };
    skipSpace();
    size_t start = i;
    while (i < n && !isSpace(line[i])) ++i;
    // A blank line gives an empty tag and no fields, which still counts as success; parse skips
    // such lines.
    tag = line.substr(start, i - start);
    for (skipSpace(); i < n; skipSpace()) {
        start = i;
        while (i < n && line[i] != '=' && !isSpace(line[i])) ++i;
        // An empty key, as in "=5", is refused here too, because i has not moved from start.
        if (i >= n || line[i] != '=' || i == start) {
            error = "\"" + line.substr(start, i - start) + "\" is not key=value";
            return false;
        }
        Field f;
        f.key = line.substr(start, i - start);
        ++i;
        if (i < n && line[i] == '"') {
            // For letter=""" the search finds the second quote, sees that a third follows instead
            // of a space, and moves on to the third. That one ends the value, which is then a
            // single double quote. A value with spaces inside, such as face="My Font", works
            // because its inner characters are not quotes.
            size_t close = line.find('"', i + 1);
            while (close != std::string::npos && close + 1 < n && !isSpace(line[close + 1]))
                close = line.find('"', close + 1);
            if (close == std::string::npos) {
                error = "the value of " + f.key + " has no closing quote";
                return false;
            }
            f.value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            start = i;
            while (i < n && !isSpace(line[i])) ++i;
            f.value = line.substr(start, i - start);
        }
        fields.push_back(f);
    }
    return true;
}

// Typed access to the fields of one line. It holds references to the caller's field list and error
// text, so it must not outlive the loop pass that made it.
class LineReader {
  public:
    LineReader(const std::vector<Field>& fields, std::string& error)
        : _fields(fields), _error(error) {}

    // Linear search, so the first of two equal keys wins. The pointer is into the field list and
    // is valid as long as that list is.
    const std::string* text(const char* key) const {
        for (const Field& f : _fields)
            if (f.key == key) return &f.value;
        return nullptr;
    }
    // A whole number; `required` keys must be present.
    bool number(const char* key, float& out, bool required) {
        const std::string* v = text(key);
        // A missing optional key counts as success and leaves `out` alone, so the caller's initial
        // value acts as the default, such as pages = 1.
        if (!v) {
            if (required) _error = std::string("missing ") + key;
            return !required;
        }
        char* end = nullptr;
        long value = std::strtol(v->c_str(), &end, 10);
        // The empty check is needed because strtol reads "" as 0 with nothing left over. Testing
        // *end refuses trailing text such as "12px". The range also catches overflow, where strtol
        // returns its extreme values, and keeps numbers small enough for a float to hold exactly,
        // which matters for char ids.
        if (v->empty() || *end != '\0' || value < -1000000 || value > 1000000) {
            _error = std::string(key) + "=" + *v + " is not a number";
            return false;
        }
        out = static_cast<float>(value);
        return true;
    }

  private:
    const std::vector<Field>& _fields;
    std::string& _error;
};

// What a .fnt file in one of the other formats of the tools is, or null for text.
const char* otherFormat(const std::string& text) {
    // Tested in order: the binary signature at the very start, then '<' as the first character
    // that is not blank.
    if (text.compare(0, 3, "BMF") == 0) return "a binary .fnt file; only the text format is read";
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && text[start] == '<')
        return "an XML .fnt file; only the text format is read";
    return nullptr;
}

// Packs an ordered pair into one map key: the first code fills the high 32 bits, the second the
// low 32. For 65 and 86 the key is 65 * 2^32 + 86, which differs from the key of 86 and 65, so
// each direction has its own kerning.
uint64_t kerningKey(char32_t a, char32_t b) {
    return (uint64_t(a) << 32) | b;
}

}  // namespace

std::unique_ptr<BMFontConfiguration> BMFontConfiguration::parse(const std::string& text,
                                                                const std::string& name) {
    // Editors put a byte-order mark before the first line.
    const size_t bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The first 64 bytes are enough to recognise the format, so a large file is not copied for the
    // test.
    if (const char* format = otherFormat(text.substr(bom, 64))) {
        log("bitmap font %s: %s", name.c_str(), format);
        return nullptr;
    }
    std::unique_ptr<BMFontConfiguration> font(new BMFontConfiguration());
    std::istringstream in(text.substr(bom));
    std::string line, tag, error;
    int lineNumber = 0;
    bool sawCommon = false, sawPage = false;
    // Logs the line and returns nullptr, which converts to the empty unique_ptr of parse. The
    // half-filled font is then freed by its own unique_ptr.
    auto fail = [&](int at, const std::string& what) {
        log("bitmap font %s, line %d: %s", name.c_str(), at, what.c_str());
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // Made anew for each line, so no key carries over from the line before.
        std::vector<Field> fields;
        if (!splitLine(line, tag, fields, error)) return fail(lineNumber, error);
        if (tag.empty()) continue;
        LineReader r(fields, error);
        if (tag == "info") {
            float size = 0;
            if (!r.number("size", size, true)) return fail(lineNumber, error);
            font->_fontSize = std::fabs(size);  // some tools write the size negated
        } else if (tag == "common") {
            float pages = 1;
            if (!r.number("lineHeight", font->_lineHeight, true) ||
                !r.number("base", font->_base, false) ||
                !r.number("scaleW", font->_scaleW, false) ||
                !r.number("scaleH", font->_scaleH, false) || !r.number("pages", pages, false))
                return fail(lineNumber, error);
            // The line height must be positive because it also stands in for a missing font size
            // at the end of parse.
            if (font->_lineHeight <= 0) return fail(lineNumber, "lineHeight must be above 0");
            if (pages != 1) return fail(lineNumber, "only fonts of one page are supported");
            sawCommon = true;
        } else if (tag == "page") {
            float id = 0;
            if (!r.number("id", id, true)) return fail(lineNumber, error);
            const std::string* file = r.text("file");
            // The id is a float, but whole numbers in the accepted range are exact, so comparing
            // with 0 is reliable.
            if (id != 0) return fail(lineNumber, "only page 0 is supported");
            if (!file || file->empty()) return fail(lineNumber, "the page names no file");
            font->_pageFile = *file;
            sawPage = true;
        } else if (tag == "char") {
            float id = 0;
            FontGlyph g;
            if (!r.number("id", id, true)) return fail(lineNumber, error);
            // The tools' fallback glyph for characters the font lacks; a missing glyph is
            // left out of the layout here instead.
            if (id == -1) continue;
            if (!r.number("x", g.x, true) || !r.number("y", g.y, true) ||
                !r.number("width", g.width, true) || !r.number("height", g.height, true) ||
                !r.number("xoffset", g.xOffset, true) || !r.number("yoffset", g.yOffset, true) ||
                !r.number("xadvance", g.xAdvance, true))
                return fail(lineNumber, error);
            if (id < 0) return fail(lineNumber, "a negative char id");
            if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0)
                return fail(lineNumber, "a negative glyph rectangle");
            // Tested when both page sizes are known; they stay 0 if the keys are absent. With
            // scaleW=256, a glyph at x=250 may be 6 wide (256) but not 7 (257).
            if (font->_scaleW > 0 && font->_scaleH > 0 &&
                (g.x + g.width > font->_scaleW || g.y + g.height > font->_scaleH))
                return fail(lineNumber, "the glyph reaches outside the page");
            // A repeated char id replaces the earlier glyph.
            font->_glyphs[static_cast<char32_t>(id)] = g;
        } else if (tag == "kerning") {
            float first = 0, second = 0, amount = 0;
            if (!r.number("first", first, true) || !r.number("second", second, true) ||
                !r.number("amount", amount, true))
                return fail(lineNumber, error);
            if (first < 0 || second < 0) return fail(lineNumber, "a negative kerning char id");
            font->_kernings[kerningKey(static_cast<char32_t>(first),
                                       static_cast<char32_t>(second))] = amount;
        }
        // "chars", "kernings" and unknown tags carry nothing the layout needs.
    }
    // The order of the common and page lines does not matter; both just have to appear somewhere.
    if (!sawCommon) return fail(lineNumber, "no common line");
    if (!sawPage) return fail(lineNumber, "no page line");
    // Covers a file with no info line as well as size=0. Labels divide by this size when they
    // scale.
    if (font->_fontSize <= 0) font->_fontSize = font->_lineHeight;
    return font;
}

BMFontConfiguration* BMFontConfiguration::getOrLoad(const std::string& fntFile) {
    // Allocated once and not deleted, so the kept fonts are not destroyed when the program exits.
    static auto* fonts = new std::unordered_map<std::string, BMFontConfiguration*>();
    std::string path = resolveResourcePath(fntFile);
    auto it = fonts->find(path);
    if (it != fonts->end()) return it->second;
    // A font that fails stays failed (null): every label of it asks again, and would open,
    // parse and log the same file each time.
    BMFontConfiguration*& kept = (*fonts)[path];
    // The map slot already holds null at this point, so each early return below leaves the failure
    // recorded.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("bitmap font %s: cannot open the file", path.c_str());
        return nullptr;
    }
    std::stringstream contents;
    contents << in.rdbuf();
    std::unique_ptr<BMFontConfiguration> font = parse(contents.str(), path);
    if (!font) return nullptr;
    std::string picture = directoryOf(path) + font->_pageFile;
    font->_texture = TextureCache::getInstance()->addImage(picture);
    if (!font->_texture) {
        log("bitmap font %s: its page %s cannot be loaded", path.c_str(), picture.c_str());
        return nullptr;
    }
    // The font holds its own reference to the texture, which the destructor gives back.
    font->_texture->retain();
    // Stored as the last step, so the map receives a font with its texture in place; from here the
    // map's pointer is the owner.
    kept = font.release();
    return kept;
}

BMFontConfiguration::~BMFontConfiguration() {
    safeRelease(_texture);
}

// The pointer is into the glyph map. It stays valid for the font's lifetime, since glyphs are
// added during parsing only.
const FontGlyph* BMFontConfiguration::getGlyph(char32_t code) const {
    auto it = _glyphs.find(code);
    return it == _glyphs.end() ? nullptr : &it->second;
}

float BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
    // Saves building and hashing a key per character pair for fonts without kerning lines.
    if (_kernings.empty()) return 0;
    auto it = _kernings.find(kerningKey(first, second));
    return it == _kernings.end() ? 0 : it->second;
}

}  // namespace engine
