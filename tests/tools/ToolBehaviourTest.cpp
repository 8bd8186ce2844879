// The asset tools themselves: the same inputs give the same bytes (and the same bytes as the
// build's Resources), and bad input stops them with a message naming the file, before any
// output is written.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/tools/ResourceFiles.h"
#include "tests/tools/ToolRun.h"

namespace zvtest {
namespace {

// Compares one way: the walk covers the files in produced, and whatever else reference holds is
// ignored. That is what lets a tool's output be checked against the whole Resources folder, which
// holds the output of the baker and of the synth. The ASSERT inside returns from this helper only,
// so the calling test carries on after it.
void expectSameFiles(const std::filesystem::path& produced,
                     const std::filesystem::path& reference) {
    std::vector<std::string> files = filesBelow(produced);
    // Without this an empty output folder would pass, since the loop would have nothing to
    // compare.
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
        std::vector<uint8_t> a = readBytes((produced / f).string());
        std::vector<uint8_t> b = readBytes((reference / f).string());
        EXPECT_TRUE(a == b) << f << " differs between " << produced << " and " << reference;
    }
}

TEST(AtlasBaker, TwoRunsGiveTheSameBytesAsTheBuild) {
    ScratchDir first("bake1"), second("bake2");
    // Each run gets its own scratch folder, so the second cannot pick up anything the first left
    // behind.
    for (const ScratchDir* dir : {&first, &second}) {
        RunResult r = runTool(ZV_ATLAS_BAKER,
                              {"--palette", ZV_PALETTE_FILE, "--font", ZV_BALL_FONT_FILE, "--out",
                               dir->str() + "/out"},
                              *dir);
        ASSERT_EQ(r.status, 0) << r.errorOutput;
    }
    // The two listings are compared first because expectSameFiles walks the first folder only; a
    // file written just by the second run shows up here.
    EXPECT_EQ(filesBelow(first.path() / "out"), filesBelow(second.path() / "out"));
    expectSameFiles(first.path() / "out", second.path() / "out");
    expectSameFiles(first.path() / "out", resourcesDir());
}

TEST(SoundSynth, TwoRunsGiveTheSameBytesAsTheBuild) {
    ScratchDir first("synth1"), second("synth2");
    for (const ScratchDir* dir : {&first, &second}) {
        RunResult r = runTool(ZV_SOUND_SYNTH, {"--out", dir->str() + "/out"}, *dir);
        ASSERT_EQ(r.status, 0) << r.errorOutput;
    }
    EXPECT_EQ(filesBelow(first.path() / "out"), filesBelow(second.path() / "out"));
    expectSameFiles(first.path() / "out", second.path() / "out");
    expectSameFiles(first.path() / "out", resourcesDir());
}

// One row of the bad input table: what to feed the baker and which words it has to answer with.
struct BadInput {
    const char* label;
    const char* palette;  // text of the palette file; null: no palette file at all
    bool fontIsPalette;   // hand the palette file over as the font
    const char* message;  // must appear in the error output
};

// A palette with every colour but one line changed.
std::string paletteWith(const std::string& from, const std::string& to) {
    std::ifstream in(ZV_PALETTE_FILE);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty from is found at 0 and replaced by nothing, so paletteWith("", "") returns the file
    // as it is. A from that does not occur also leaves the text unchanged, so the strings below
    // must match the palette file to the space.
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(AtlasBaker, BadInputIsReportedWithTheFileAndNothingIsWritten) {
    const std::string good = paletteWith("", "");
    // One hex digit short: five instead of six.
    const std::string badColour = paletteWith("ball3   #1CC6E8", "ball3   #1CC6E");
    const std::string missing = paletteWith("ball7   #A2DC16", "");
    const std::string twice = paletteWith("ink            #3A2E5C", "ink #3A2E5C\nink #000000");
    const BadInput cases[] = {
        {"no_palette", nullptr, false, "cannot open the palette"},
        {"bad_colour", badColour.c_str(), false, "expected 'name #RRGGBB'"},
        {"missing_colour", missing.c_str(), false, "missing colours: ball7"},
        {"colour_twice", twice.c_str(), false, "colour 'ink' given twice"},
        {"not_a_font", good.c_str(), true, "not a scalable font"},
    };
    for (const BadInput& c : cases) {
        ScratchDir dir(std::string("bad_") + c.label);
        std::string palette = dir.str() + "/palette.txt";
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the tool starts.
        if (c.palette) std::ofstream(palette) << c.palette;
        std::string font = c.fontIsPalette ? palette : std::string(ZV_BALL_FONT_FILE);
        RunResult r =
            runTool(ZV_ATLAS_BAKER,
                    {"--palette", palette, "--font", font, "--out", dir.str() + "/out"}, dir);
        EXPECT_NE(r.status, 0) << c.label;
        EXPECT_NE(r.errorOutput.find(c.message), std::string::npos)
            << c.label << ": " << r.errorOutput;
        EXPECT_NE(r.errorOutput.find(c.fontIsPalette ? font : palette), std::string::npos)
            << c.label << " does not name the file: " << r.errorOutput;
        // filesBelow gives an empty list for a folder that does not exist, so never creating "out"
        // passes as well as leaving it empty.
        EXPECT_TRUE(filesBelow(dir.path() / "out").empty()) << c.label << " left output behind";
    }
}

TEST(AtlasBaker, MalformedLineIsReportedWithItsLineNumber) {
    ScratchDir dir("bad_line");
    std::string palette = dir.str() + "/palette.txt";
    std::ofstream(palette) << "# comment\n\nball1 #FF8A1C\nball2 green\n";
    RunResult r = runTool(
        ZV_ATLAS_BAKER,
        {"--palette", palette, "--font", ZV_BALL_FONT_FILE, "--out", dir.str() + "/out"}, dir);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.errorOutput.find(palette + ":4:"), std::string::npos) << r.errorOutput;
}

}  // namespace
}  // namespace zvtest
