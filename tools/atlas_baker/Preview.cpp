/*
 * Writes three PNG pictures into a folder: the balls with their labels, the whole list of artwork
 * in rows, and a strip with the font's glyphs. Text goes through drawText, which looks glyphs up
 * with findGlyph and centres them by textWidth. Image pixels are premultiplied while blendOver
 * wants a straight colour, so the copying loops divide by alpha first and skip pixels with no
 * alpha. The first failed write ends the work and leaves its message in error.
 */
#include "tools/atlas_baker/Preview.h"

#include <algorithm>
#include <cmath>

#include "tools/imaging/Paint.h"
#include "tools/imaging/PngFile.h"

namespace tools {
namespace {

// Returns a pointer into font.glyphs, valid only while that vector is unchanged, or null when the
// font lacks the character. The cast keeps codes above 127 from comparing as negative numbers.
const Glyph* findGlyph(const BakedFont& font, char c) {
    for (const Glyph& g : font.glyphs)
        if (g.code == static_cast<unsigned char>(c)) return &g;
    return nullptr;
}

// Adds up unscaled advances. Characters without a glyph count as nothing, just as drawText skips
// them, so the centring stays right.
int textWidth(const BakedFont& font, const std::string& text) {
    int w = 0;
    for (char c : text)
        if (const Glyph* g = findGlyph(font, c)) w += g->xadvance;
    return w;
}

// Draws text scaled by `scale` with its box centred on (cx, cy), the way a label does.
void drawText(Image& target, const BakedFont& font, const std::string& text, float cx, float cy,
              float scale) {
    float penX = cx - textWidth(font, text) * scale * 0.5f;
    float top = cy - font.lineHeight * scale * 0.5f;
    for (char c : text) {
        const Glyph* g = findGlyph(font, c);
        if (!g) continue;
        for (int y = 0; y < g->image.height(); ++y)
            for (int x = 0; x < g->image.width(); ++x) {
                Rgba p = g->image.premultiplied(x, y);
                if (p.a <= 0) continue;
                // The colour gets alpha 1 because p.a is passed as the coverage; blendOver
                // multiplies the two, and alpha must count only once.
                Rgba straight{p.r / p.a, p.g / p.a, p.b / p.a, 1};
                // Nearest-pixel splat of the scaled glyph; good enough to judge by eye.
                int x0 = static_cast<int>(std::floor(penX + (g->xoffset + x) * scale));
                int y0 = static_cast<int>(std::floor(top + (g->yoffset + y) * scale));
                int x1 = static_cast<int>(std::floor(penX + (g->xoffset + x + 1) * scale));
                int y1 = static_cast<int>(std::floor(top + (g->yoffset + y + 1) * scale));
                // Each source pixel ends where the next one starts, so enlarged text has no gaps.
                // When shrinking, a span can be empty and is widened to one pixel: at scale 0.6
                // from position 0, pixel 0 covers 0 to 0 and still paints column 0.
                for (int ty = y0; ty < std::max(y1, y0 + 1); ++ty)
                    for (int tx = x0; tx < std::max(x1, x0 + 1); ++tx)
                        target.blendOver(tx, ty, straight, p.a);
            }
        penX += g->xadvance * scale;
    }
}

}  // namespace

bool writePreviews(const std::string& folder, const std::vector<Artwork>& art,
                   const BakedFont& font, std::string& error) {
    const char* labels[] = {"2",   "4",   "8",   "16",   "32",   "64",
                            "128", "256", "512", "1024", "2048", "4K"};
    // Six columns and two rows of 200 px cells, with 220 px below them for the line of sample text
    // centred at y = 510.
    Image balls(6 * 200, 2 * 200 + 220);
    fill(balls, roundBox({600, 310}, 600, 310, 0),
         verticalGradient(0, 620, hex(0x2F3A86), hex(0x1E2457)));
    // The first twelve entries of art are taken to be the balls in label order, so the caller has
    // to paint the balls first and supply at least twelve pictures.
    for (int i = 0; i < 12; ++i) {
        const Image& ball = art[static_cast<size_t>(i)].image;
        int x = (i % 6) * 200 + 4, y = (i / 6) * 200 + 4;
        for (int py = 0; py < ball.height(); ++py)
            for (int px = 0; px < ball.width(); ++px) {
                Rgba p = ball.premultiplied(px, py);
                if (p.a > 0)
                    balls.blendOver(x + px, y + py, {p.r / p.a, p.g / p.a, p.b / p.a, 1}, p.a);
            }
        // As on a 720-wide board with the lowest index 1 and the aim 9: a ball of index n is
        // ((n - 2) * 0.1 + 1) * 90 px wide and its label ((n - 10) * 0.05 + 1) * 36 px high.
        int n = i + 1;
        float diameter = ((n - 2) * 0.1f + 1) * 90.0f;
        float fontSize = ((n - 10) * 0.05f + 1) * 36.0f;
        // fontSize / font.size is the label's scale on the board, and 192 / diameter enlarges it
        // from the board's ball to the 192 px picture. For n = 2 the ball is 90 px and the label
        // 21.6 px, which becomes about 46 px here. The offset of 96 is half the picture.
        drawText(balls, font, labels[i], x + 96.0f, y + 96.0f,
                 fontSize / font.size * 192.0f / diameter);
    }
    drawText(balls, font, "512K 1M 8B 64T 1Q 2S 16U 1W", 600, 510, 0.6f);
    if (!writePng(folder + "/balls_preview.png", balls, error)) return false;

    // Every picture side by side on a neutral backdrop.
    Image sheet(1400, 1700);
    fill(sheet, roundBox({700, 850}, 700, 850, 0), hex(0x6A7A9A));
    int x = 8, y = 8, rowHeight = 0;
    for (const Artwork& a : art) {
        const Image& picture = a.image;
        // Rows are filled from the left and each is as tall as its tallest picture. Pictures 192
        // px wide advance by 200, so the seventh starts at 1208, ends exactly at 1400 and still
        // fits. Whatever passes the bottom edge is dropped by blendOver.
        if (x + picture.width() > sheet.width()) {
            x = 8;
            y += rowHeight + 8;
            rowHeight = 0;
        }
        for (int py = 0; py < picture.height(); ++py)
            for (int px = 0; px < picture.width(); ++px) {
                Rgba p = picture.premultiplied(px, py);
                if (p.a > 0)
                    sheet.blendOver(x + px, y + py, {p.r / p.a, p.g / p.a, p.b / p.a, 1}, p.a);
            }
        x += picture.width() + 8;
        rowHeight = std::max(rowHeight, picture.height());
    }
    if (!writePng(folder + "/art_preview.png", sheet, error)) return false;

    std::string all;
    for (const Glyph& g : font.glyphs) all += static_cast<char>(g.code);
    // The extra 40 px leave a margin of 20 px on each side of the centred text.
    Image strip(textWidth(font, all) + 40, font.lineHeight + 40);
    fill(strip,
         roundBox({strip.width() * 0.5f, strip.height() * 0.5f}, strip.width() * 0.5f,
                  strip.height() * 0.5f, 0),
         hex(0x2F3A86));
    drawText(strip, font, all, strip.width() * 0.5f, strip.height() * 0.5f, 1.0f);
    return writePng(folder + "/glyphs_preview.png", strip, error);
}

}  // namespace tools
