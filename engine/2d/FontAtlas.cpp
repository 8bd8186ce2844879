/*
 * Renders glyphs of outline fonts through FreeType into shared texture pages and serves their
 * metrics. A request is turned into a path and a whole pixel size, which together identify one
 * atlas; a new atlas opens its face and joins the current page. Glyphs must be prepared before
 * they are looked up, because a lookup does not render. Atlases on the same page share its pen, so
 * one font's glyphs move the place where the next font's go.
 */
#include "engine/2d/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <memory>

#include "engine/base/Log.h"
#include "engine/renderer/ResourcePath.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {

// The initialiser runs on the first call only. If FreeType fails to start, the null is kept, so
// the failure is logged once and each later open returns false.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            log("fonts: FreeType does not start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

std::unordered_map<std::string, std::string>& registeredFonts() {
    static auto* names = new std::unordered_map<std::string, std::string>();
    return *names;
}

std::unordered_map<std::string, FontAtlas*>& atlases() {
    static auto* all = new std::unordered_map<std::string, FontAtlas*>();
    return *all;
}

// The page new fonts pack into. A font made when less than a quarter of the page is left
// starts a new page, so that every font has room for its glyphs; so does one made after a page
// that was made without a GL context (and so has no texture to draw glyphs into).
FontAtlas::Page* pageForNewFont() {
    static FontAtlas::Page* current = nullptr;
    // The null test must come first, as the others read the page. With a size of 1024 the limit is
    // 768: a pen at 768 still shares the page, one at 769 starts another.
    if (!current || current->penY > FontAtlas::ATLAS_SIZE * 3 / 4 ||
        current->texture->getName() == 0) {
        auto* page = new FontAtlas::Page();
        // Zeroed RGBA, 1024 * 1024 * 4 bytes, so the gaps between glyphs are transparent.
        std::vector<uint8_t> clear(
            static_cast<size_t>(FontAtlas::ATLAS_SIZE) * FontAtlas::ATLAS_SIZE * 4, 0);
        page->texture = new Texture2D();
        page->texture->initWithData(clear.data(), FontAtlas::ATLAS_SIZE, FontAtlas::ATLAS_SIZE,
                                    true);
        // The former page is not freed: fonts made earlier still point to it and go on packing
        // into it.
        current = page;
    }
    return current;
}

}  // namespace

// Registering a name again replaces its file for later requests. Atlases already made are keyed by
// path and stay as they are.
void FontAtlas::registerFont(const std::string& fontName, const std::string& fontFile) {
    registeredFonts()[fontName] = fontFile;
}

FontAtlas* FontAtlas::getOrCreate(const std::string& fontNameOrFile, float fontSize) {
    auto named = registeredFonts().find(fontNameOrFile);
    std::string path =
        resolveResourcePath(named != registeredFonts().end() ? named->second : fontNameOrFile);
    // Sizes are rounded before the lookup, so 23.6 and 24.2 share the atlas "path@24". A size of
    // 0.4 rounds to 0 and is refused.
    int pixelSize = static_cast<int>(std::lround(fontSize));
    if (pixelSize <= 0 || pixelSize > 512) {
        log("font %s: size %g is out of range (1 to 512)", path.c_str(), fontSize);
        return nullptr;
    }
    std::string key = path + "@" + std::to_string(pixelSize);
    auto it = atlases().find(key);
    if (it != atlases().end()) return it->second;
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    // Stored only once open succeeds, so a font that failed is tried and logged again on the next
    // request.
    if (!atlas->open(path, static_cast<float>(pixelSize))) return nullptr;
    FontAtlas* kept = atlas.release();
    atlases().emplace(key, kept);
    return kept;
}

FontAtlas::~FontAtlas() {
    if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
}

bool FontAtlas::open(const std::string& path, float fontSize) {
    if (!library()) return false;
    FT_Face face = nullptr;
    FT_Error error = FT_New_Face(library(), path.c_str(), 0, &face);
    if (error != 0) {
        log("font %s: %s", path.c_str(),
            error == FT_Err_Cannot_Open_Resource ? "cannot open the file" : "not a font file");
        return false;
    }
    // Kept before the size is set, so that the destructor frees the face if a later step fails.
    _face = face;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(fontSize)) != 0) {
        log("font %s: cannot be set to %g pixels", path.c_str(), fontSize);
        return false;
    }
    _fontSize = fontSize;
    // FreeType gives these metrics in 1/64 pixel, so the shift by 6 yields whole pixels: 1216
    // becomes 19.
    _ascender = static_cast<float>(face->size->metrics.ascender >> 6);
    _lineHeight = static_cast<float>(face->size->metrics.height >> 6);
    if (_lineHeight <= 0) _lineHeight = fontSize;
    // Taken after the steps that can fail, so a broken font does not cause a new page.
    _page = pageForNewFont();
    _texture = _page->texture;
    return true;
}

void FontAtlas::prepareGlyphs(const std::u32string& text) {
    // A line break has no picture; the label's layout handles it. Codes already in the map are
    // skipped, including those stored as empty.
    for (char32_t c : text)
        if (c != '\n' && !_glyphs.count(c)) renderGlyph(c);
}

// Each path through here stores an entry for the code, even on failure, so prepareGlyphs does not
// try it again.
bool FontAtlas::renderGlyph(char32_t code) {
    auto face = static_cast<FT_Face>(_face);
    FontGlyph g;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
        _glyphs[code] = g;  // remembered as empty, so it is not tried every frame
        return false;
    }
    // This bitmap belongs to the face and is overwritten by the next loaded glyph, so its pixels
    // are copied out below.
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    g.xAdvance = static_cast<float>(face->glyph->advance.x >> 6);
    g.xOffset = static_cast<float>(face->glyph->bitmap_left);
    // bitmap_top is measured up from the baseline, while yOffset goes down from the line's top.
    // With an ascender of 20 and a top of 15, the glyph starts 5 pixels down.
    g.yOffset = _ascender - static_cast<float>(face->glyph->bitmap_top);
    // A space has no pixels: it skips the packing and keeps just its advance.
    if (w > 0 && h > 0) {
        Page& page = *_page;
        // One pixel stays free beside and below each glyph, so filtering does not pick up a
        // neighbour. At penX 1000 a width of 23 just fits (1024); 24 moves to a new row.
        if (page.penX + w + 1 > ATLAS_SIZE) {
            page.penX = 1;
            page.penY += page.rowHeight + 1;
            page.rowHeight = 0;
        }
        if (page.penY + h + 1 > ATLAS_SIZE) {
            if (!_full) log("font atlas of %g px is full; further glyphs are not drawn", _fontSize);
            _full = true;
            // The advance is kept, so the text leaves a gap of the right width where the glyph
            // would be.
            g.width = g.height = 0;
            _glyphs[code] = g;
            return false;
        }
        // White glyphs with the coverage as premultiplied alpha.
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows are pitch bytes apart, which can be more than w.
                uint8_t a = bitmap.buffer[y * bitmap.pitch + x];
                uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = p[1] = p[2] = p[3] = a;
            }
        _texture->updateWithData(rgba.data(), page.penX, page.penY, w, h);
        g.x = static_cast<float>(page.penX);
        g.y = static_cast<float>(page.penY);
        g.width = static_cast<float>(w);
        g.height = static_cast<float>(h);
        page.penX += w + 1;
        // The tallest glyph of the row decides how far the next row moves down.
        if (h > page.rowHeight) page.rowHeight = h;
    }
    _glyphs[code] = g;
    return true;
}

const FontGlyph* FontAtlas::getGlyph(char32_t code) const {
    auto it = _glyphs.find(code);
    return it == _glyphs.end() ? nullptr : &it->second;
}

float FontAtlas::getKerning(char32_t first, char32_t second) const {
    auto face = static_cast<FT_Face>(_face);
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector delta{0, 0};
    // Kerning is looked up by glyph index, not by character code. The result is in 1/64 pixel, so
    // -128 gives -2; delta starts at zero, so a failed call means no kerning.
    FT_Get_Kerning(face, FT_Get_Char_Index(face, first), FT_Get_Char_Index(face, second),
                   FT_KERNING_DEFAULT, &delta);
    return static_cast<float>(delta.x >> 6);
}

}  // namespace engine
