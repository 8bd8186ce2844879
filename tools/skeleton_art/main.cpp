// zv_skeleton_art: paints the lightning bolt's frames and glow side by side on one texture and
// writes <out>/shandian.png with its atlas <out>/shandian.atlas (format in
// docs/formats/skeleton.md). The skeleton itself, shandian.json, is authored by hand in
// assets/spine/.
//
//   zv_skeleton_art --out Resources/spine
#include <cstdio>
#include <string>

#include "tools/imaging/OutputFile.h"
#include "tools/imaging/PngFile.h"
#include "tools/skeleton_art/BoltArt.h"

namespace {

constexpr uint32_t SEED = 0x5a4d17u;
constexpr int TEXTURE_WIDTH = 1024, TEXTURE_HEIGHT = 512;
// Transparent columns between the pictures, so filtering never mixes two of them.
constexpr int GAP = 4;

int fail(const std::string& message) {
    std::fprintf(stderr, "zv_skeleton_art: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tools;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--out" && i + 1 < argc)
            out = argv[++i];
        else
            return fail("unknown option " + flag + " (usage: zv_skeleton_art --out FOLDER)");
    }
    if (out.empty()) return fail("usage: zv_skeleton_art --out FOLDER");

    std::vector<BoltPicture> pictures = paintBoltPictures(SEED);
    Image sheet(TEXTURE_WIDTH, TEXTURE_HEIGHT);
    std::string atlas = "# The lightning bolt: jagged frames of " + std::to_string(BOLT_WIDTH) +
                        " x " + std::to_string(BOLT_LENGTH) +
                        " pixels, base at the bottom, and a glow band.\n# Written by "
                        "zv_skeleton_art.\natlas 1\ntexture shandian.png " +
                        std::to_string(TEXTURE_WIDTH) + " " + std::to_string(TEXTURE_HEIGHT) + "\n";
    int x = 0;
    for (const BoltPicture& p : pictures) {
        if (x + p.image.width() > TEXTURE_WIDTH || p.image.height() > TEXTURE_HEIGHT)
            return fail("the pictures do not fit on the texture");
        sheet.copyFrom(p.image, x, 0);
        atlas += "region " + p.name + " " + std::to_string(x) + " 0 " +
                 std::to_string(p.image.width()) + " " + std::to_string(p.image.height()) + "\n";
        x += p.image.width() + GAP;
    }

    std::string error;
    if (!writePng(out + "/shandian.png", sheet, error)) return fail(error);
    if (!writeFileAtomically(out + "/shandian.atlas", atlas, error)) return fail(error);
    return 0;
}
