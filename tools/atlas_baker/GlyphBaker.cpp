/*
 * Turns a font file into outlined, shadowed glyph pictures with their layout metrics. The size is
 * set first, because the line metrics and glyph bitmaps depend on it; each character is then
 * rendered to a coverage bitmap, grown into an outline and composed in colour. Kerning pairs come
 * last. FreeType measures in 1/64 pixel, and the results are rounded to whole pixels.
 */
#include "tools/atlas_baker/GlyphBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

// Owns the FreeType library and face so every return path frees them.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first: closing the library also destroys its faces, so the reverse order would
    // free it twice.
    ~FreeTypeFace() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Adding 32, half of 64, rounds to the nearest pixel: 100 (1.56 pixels) gives 132 >> 6 = 2.
int roundedPixels(FT_Pos value26_6) {
    return static_cast<int>((value26_6 + 32) >> 6);
}

struct Offset {
    int dx, dy;
    float weight;
};

// The disc of neighbours that grows the glyph into its outline, with anti-aliased weights.
std::vector<Offset> outlineKernel(int thickness) {
    std::vector<Offset> kernel;
    int reach = thickness + 1;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            // With thickness 5, an offset at distance 4 weighs 1, one at 5 weighs 0.5, and (4, 4)
            // at 5.66 weighs 0 and is dropped.
            float w = clamp01(thickness + 0.5f - std::hypot(float(dx), float(dy)));
            if (w > 0) kernel.push_back({dx, dy, w});
        }
    return kernel;
}

Image renderGlyph(const FT_Bitmap& bitmap, const FontStyle& style, int padding) {
    int w = static_cast<int>(bitmap.width) + 2 * padding;
    int h = static_cast<int>(bitmap.rows) + 2 * padding;
    std::vector<float> coverage(static_cast<size_t>(w) * h, 0.0f);
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned col = 0; col < bitmap.width; ++col)
            coverage[(row + padding) * w + col + padding] =
                bitmap.buffer[row * bitmap.pitch + col] / 255.0f;
    // Reads outside the picture count as empty, so the kernel and the shadow shift need no edge
    // checks.
    auto at = [&](const std::vector<float>& field, int x, int y) {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : field[static_cast<size_t>(y) * w + x];
    };
    std::vector<float> ring(coverage.size(), 0.0f);
    std::vector<Offset> kernel = outlineKernel(style.outline);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Taking the strongest neighbour, not the sum, keeps the ring within 0 to 1 and its
            // inside solid.
            float best = 0;
            for (const Offset& k : kernel)
                best = std::max(best, at(coverage, x + k.dx, y + k.dy) * k.weight);
            ring[static_cast<size_t>(y) * w + x] = best;
        }
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Order matters: shadow, outline, fill. Sampling the ring higher up moves the shadow
            // down.
            image.blendOver(x, y, style.outlineColour, 0.55f * at(ring, x, y - style.shadowOffset));
            image.blendOver(x, y, style.outlineColour, at(ring, x, y));
            image.blendOver(x, y, style.fill, at(coverage, x, y));
        }
    return image;
}

}  // namespace

bool bakeFont(const std::string& fontPath, const std::string& characters, const FontStyle& style,
              BakedFont& out, std::string& error) {
    FreeTypeFace ft;
    if (FT_Init_FreeType(&ft.library) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    if (FT_New_Face(ft.library, fontPath.c_str(), 0, &ft.face) != 0 || !FT_IS_SCALABLE(ft.face)) {
        error = fontPath + ": not a scalable font file that FreeType can open";
        return false;
    }
    if (FT_Set_Pixel_Sizes(ft.face, 0, style.pixelSize) != 0) {
        error = fontPath + ": cannot be set to " + std::to_string(style.pixelSize) + " pixels";
        return false;
    }
    // Earlier failures leave `out` untouched; later ones can leave it partly filled, so use it
    // only on true.
    out = BakedFont{};
    out.style = style;
    out.face = ft.face->family_name ? ft.face->family_name : "font";
    out.size = style.pixelSize;
    int ascender = roundedPixels(ft.face->size->metrics.ascender);
    int descender = roundedPixels(ft.face->size->metrics.descender);
    out.base = ascender + style.outline;
    // The descender is negative below the baseline, so subtracting it adds height.
    out.lineHeight = ascender - descender + 2 * style.outline;
    // Room for the outline plus the shadow below it, and one clear pixel: 5 + 3 + 1 = 9 by
    // default.
    int padding = style.outline + style.shadowOffset + 1;

    for (char ch : characters) {
        // Each byte is one character; the cast stops a negative char from becoming a huge code.
        uint32_t code = static_cast<unsigned char>(ch);
        FT_UInt index = FT_Get_Char_Index(ft.face, code);
        if (index == 0) {
            error = fontPath + ": has no glyph for '" + std::string(1, ch) + "'";
            return false;
        }
        if (FT_Load_Glyph(ft.face, index, FT_LOAD_TARGET_LIGHT) != 0 ||
            FT_Render_Glyph(ft.face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            error = fontPath + ": cannot render the glyph for '" + std::string(1, ch) + "'";
            return false;
        }
        // The slot is reused by the next load, so its bitmap must be consumed within this pass.
        FT_GlyphSlot slot = ft.face->glyph;
        Glyph glyph;
        glyph.code = code;
        glyph.xadvance = roundedPixels(slot->advance.x) + style.outline;
        // A blank character keeps its advance but has no picture and zero offsets.
        if (slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
            glyph.image = renderGlyph(slot->bitmap, style, padding);
            // The advance grew by the outline, so half of it shifts the glyph right: bitmap_left 4
            // gives 4 - 9 + 2 = -3.
            glyph.xoffset = slot->bitmap_left - padding + style.outline / 2;
            glyph.yoffset = out.base - slot->bitmap_top - padding;
        }
        out.glyphs.push_back(std::move(glyph));
    }

    if (FT_HAS_KERNING(ft.face)) {
        for (char left : characters)
            for (char right : characters) {
                FT_Vector delta{};
                FT_Get_Kerning(ft.face,
                               FT_Get_Char_Index(ft.face, static_cast<unsigned char>(left)),
                               FT_Get_Char_Index(ft.face, static_cast<unsigned char>(right)),
                               FT_KERNING_DEFAULT, &delta);
                // Adjustments that round to zero are not stored.
                int amount = roundedPixels(delta.x);
                if (amount != 0)
                    out.kernings.push_back({static_cast<unsigned char>(left),
                                            static_cast<unsigned char>(right), amount});
            }
    }
    return true;
}

}  // namespace tools
