// zv_atlas_baker: paints the game's pictures, bakes the ball-number font and packs both into
// one texture, then writes plist/img.png, plist/img.plist, fonts/ball.fnt and the separate
// interface and particle pictures under the output folder.
//
//   zv_atlas_baker --palette assets/art/palette.txt --font Comfortaa-Bold.ttf --out Resources
//                  [--preview folder]
#include <cstdio>
#include <string>
#include <vector>

#include "tools/atlas_baker/Artwork.h"
#include "tools/atlas_baker/AtlasPacker.h"
#include "tools/atlas_baker/GlyphBaker.h"
#include "tools/atlas_baker/Palette.h"
#include "tools/atlas_baker/Preview.h"
#include "tools/atlas_baker/SheetWriters.h"
#include "tools/imaging/OutputFile.h"
#include "tools/imaging/PngFile.h"

namespace {

// Everything the labels of the game need (face values "2" to "1W", "x2" combos, percentages).
const char* const kFontCharacters = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ+-.,:!?%/x";

// An empty string means the option was not given. Once parseOptions has succeeded, only preview
// can still be empty.
struct Options {
    std::string palette, font, out, preview;
};

// Reads the arguments as pairs of flag and value. The value is taken as it comes, even if it looks
// like a flag, and a repeated flag keeps its last value.
bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // Checked before the flag is recognised, so a lone unknown word at the end is reported as
        // needing a value.
        if (i + 1 >= argc) {
            error = "option " + flag + " needs a value";
            return false;
        }
        std::string value = argv[++i];
        if (flag == "--palette")
            options.palette = value;
        else if (flag == "--font")
            options.font = value;
        else if (flag == "--out")
            options.out = value;
        else if (flag == "--preview")
            options.preview = value;
        else {
            error = "unknown option " + flag;
            return false;
        }
    }
    // Running without arguments skips the loop and ends here with the usage text; an empty value
    // for a required option does the same.
    if (options.palette.empty() || options.font.empty() || options.out.empty()) {
        error = "usage: zv_atlas_baker --palette FILE --font FILE --out FOLDER [--preview FOLDER]";
        return false;
    }
    return true;
}

// Returns the exit code, so that main can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "zv_atlas_baker: %s\n", message.c_str());
    return 1;
}

}  // namespace

// Everything is painted, baked and packed in memory before the first file is written, so a bad
// option, palette or font leaves the output folder as it was.
int main(int argc, char** argv) {
    using namespace tools;
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) return fail(error);

    Palette palette;
    if (!palette.load(options.palette, error)) return fail(error);
    FontStyle style;
    // If this name is absent, nothing is reported yet; the palette remembers it for the check
    // after the painting.
    style.outlineColour = palette.color("font_outline");
    BakedFont font;
    if (!bakeFont(options.font, kFontCharacters, style, font, error)) return fail(error);

    std::vector<Artwork> art;
    // The balls go first because writePreviews takes the first twelve entries as balls.
    paintBalls(palette, art);
    paintItems(palette, art);
    paintInterface(palette, art);
    paintParticles(art);
    // Must follow the last use of the palette. One message then lists all the absent names, and
    // pictures painted in the substitute colour never reach the sheet.
    if (!palette.missing().empty()) {
        std::string names;
        for (const std::string& name : palette.missing()) names += " " + name;
        return fail(options.palette + ": missing colours:" + names);
    }

    // Pictures first, then glyphs, all on one page.
    std::vector<PackedRect> sizes;
    // Only the sizes matter here; the zeros are placeholders, and the positions are read from
    // layout.rects.
    for (const Artwork& a : art) sizes.push_back({0, 0, a.image.width(), a.image.height()});
    for (const Glyph& g : font.glyphs) sizes.push_back({0, 0, g.image.width(), g.image.height()});
    AtlasLayout layout;
    if (!packAtlas(sizes, layout))
        return fail("the pictures and glyphs do not fit on a 2048x2048 texture");

    Image sheet(layout.width, layout.height);
    std::vector<SheetFrame> frames;
    std::vector<PackedRect> glyphRects;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const PackedRect& r = layout.rects[i];
        // The index runs through the pictures and then the glyphs, in the order the sizes were
        // added. With 40 pictures, i = 42 is glyph 2.
        const Image& picture = i < art.size() ? art[i].image : font.glyphs[i - art.size()].image;
        sheet.copyFrom(picture, r.x, r.y);
        // Runs after the copy because it reads the copied pixels. It writes one pixel beyond the
        // rectangle on every side, so packed neighbours need a gap between them.
        sheet.extrudeBorder(r.x, r.y, r.width, r.height);
        if (i < art.size())
            frames.push_back({art[i].name, r});
        else
            glyphRects.push_back(r);
    }

    const std::string& out = options.out;
    // The chain stops at the first failure, with files already written left in place. The font
    // names the texture relative to its own folder, hence the step up from fonts to plist.
    if (!writePng(out + "/plist/img.png", sheet, error) ||
        !writeFileAtomically(out + "/plist/img.plist",
                             sheetPlist(frames, "img.png", layout.width, layout.height), error) ||
        !writeFileAtomically(
            out + "/fonts/ball.fnt",
            bmfontText(font, glyphRects, "../plist/img.png", layout.width, layout.height), error))
        return fail(error);
    for (const Artwork& a : art)
        if (a.alsoAsFile && !writePng(out + "/" + a.name, a.image, error)) return fail(error);
    // Previews come last, so a failure here still gives exit code 1 although the real output is
    // complete.
    if (!options.preview.empty() && !writePreviews(options.preview, art, font, error))
        return fail(error);
    return 0;
}
