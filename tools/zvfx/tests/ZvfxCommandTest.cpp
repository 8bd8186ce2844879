// The zvfx command as an author meets it: the smallest effect of docs/formats/effects.md
// (taken from the page itself) compiles without a warning and its preview shows particles in
// the frame; records that can never be seen or never move are named in warnings; --help is
// the usage on stdout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/renderer/Image.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

struct ToolRun {
    int status = -1;
    std::string out, err;
};

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ToolRun zvfx(const TempFolder& dir, const std::string& arguments) {
    const std::string out = dir.file("stdout.txt"), err = dir.file("stderr.txt");
    const std::string command =
        quoted(ZVFX_BINARY) + " " + arguments + " >" + quoted(out) + " 2>" + quoted(err);
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readText(out);
    run.err = readText(err);
    return run;
}

// The first ```json block after the heading `heading` of the page.
std::string exampleOfPage(const std::string& page, const std::string& heading) {
    const size_t at = page.find("\n" + heading + "\n");
    if (at == std::string::npos) return "";
    const size_t open = page.find("```json\n", at);
    if (open == std::string::npos) return "";
    const size_t start = open + 8, close = page.find("```", start);
    return close == std::string::npos ? "" : page.substr(start, close - start);
}

TEST(ZvfxCommand, TheSmallestEffectOfTheFormatPageCompilesCleanlyAndShowsParticles) {
    const std::string example = exampleOfPage(readText(ZVFX_FORMAT_PAGE), "## The smallest effect");
    ASSERT_FALSE(example.empty()) << ZVFX_FORMAT_PAGE << " has no example block";
    TempFolder dir;
    dir.write("min.json", example);
    ToolRun compiled =
        zvfx(dir, "compile " + quoted(dir.file("min.json")) + " " + quoted(dir.file("min.bin")));
    ASSERT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_EQ(compiled.err, "");  // not even a warning

    ToolRun preview = zvfx(dir, "preview " + quoted(dir.file("min.bin")) + " sparks " +
                                    quoted(dir.file("min.png")) + " --seconds 1.5 --cells 4");
    ASSERT_EQ(preview.status, 0) << preview.err;
    // Every cell after the first has particles, and all of them inside the frame.
    std::istringstream lines(preview.out);
    std::string line;
    int cells = 0;
    while (std::getline(lines, line)) {
        int cell = 0, frame = 0;
        float seconds = 0;
        unsigned alive = 0, outside = 0;
        if (std::sscanf(line.c_str(), "cell %d: frame %d (%f s), %u alive, %u outside", &cell,
                        &frame, &seconds, &alive, &outside) != 5)
            continue;
        ++cells;
        EXPECT_GE(alive, cell == 0 ? 1u : 10u) << line;
        EXPECT_EQ(outside, 0u) << line;
    }
    EXPECT_EQ(cells, 4) << preview.out;
    // The sheet is not the bare backdrop: something orange was drawn.
    engine::Image sheet;
    ASSERT_TRUE(sheet.initWithImageFile(dir.file("min.png")));
    const uint8_t* p = sheet.getData();
    size_t orange = 0;
    for (size_t i = 0; i < static_cast<size_t>(sheet.getWidth()) * sheet.getHeight(); ++i)
        orange += p[i * 4] > 120 && p[i * 4 + 2] < 100;
    EXPECT_GT(orange, 500u);
}

// The alive and outside counts of every cell line of a preview's output.
std::vector<std::pair<unsigned, unsigned>> cellCounts(const std::string& output) {
    std::vector<std::pair<unsigned, unsigned>> counts;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        int cell = 0, frame = 0;
        float seconds = 0;
        unsigned alive = 0, outside = 0;
        if (std::sscanf(line.c_str(), "cell %d: frame %d (%f s), %u alive, %u outside", &cell,
                        &frame, &seconds, &alive, &outside) == 5)
            counts.emplace_back(alive, outside);
    }
    return counts;
}

// A fountain that rises 600 px a second, far from the group's origin: the frame follows the
// particles, and a frame given by hand around the origin says how many it leaves out.
TEST(ZvfxCommand, ThePreviewFramesWhatTheParticlesReach) {
    std::string example = exampleOfPage(readText(ZVFX_FORMAT_PAGE), "## The smallest effect");
    const std::string spray = R"("AngleVar":    {"points": [[0, 180]]})";
    const std::string speed = R"("Speed":       {"points": [[0, 150]]})";
    ASSERT_NE(example.find(spray), std::string::npos);
    ASSERT_NE(example.find(speed), std::string::npos);
    example.replace(example.find(spray), spray.size(),
                    R"("Angle": {"points": [[0, 90]]}, "AngleVar": {"points": [[0, 10]]})");
    example.replace(example.find(speed), speed.size(), R"("Speed": {"points": [[0, 600]]})");
    TempFolder dir;
    dir.write("rise.json", example);
    ASSERT_EQ(
        zvfx(dir, "compile " + quoted(dir.file("rise.json")) + " " + quoted(dir.file("rise.bin")))
            .status,
        0);
    const std::string common = "preview " + quoted(dir.file("rise.bin")) + " sparks " +
                               quoted(dir.file("rise.png")) + " --seconds 1.5 --cells 4";

    ToolRun framed = zvfx(dir, common);
    ASSERT_EQ(framed.status, 0) << framed.err;
    // The frame sits half way up the fountain (it reaches about 600 px) and holds all of it.
    const size_t at = framed.out.find("frame: ");
    ASSERT_NE(at, std::string::npos) << framed.out;
    float x = 0, y = 0, side = 0;
    ASSERT_EQ(std::sscanf(framed.out.c_str() + at, "frame: centre (%f, %f), %f", &x, &y, &side), 3)
        << framed.out;
    EXPECT_NEAR(y, 300, 50) << framed.out;
    EXPECT_GT(side, 600) << framed.out;
    auto counts = cellCounts(framed.out);
    ASSERT_EQ(counts.size(), 4u) << framed.out;
    for (const auto& [alive, outside] : counts) EXPECT_EQ(outside, 0u) << framed.out;
    EXPECT_GE(counts.back().first, 30u) << framed.out;

    ToolRun given = zvfx(dir, common + " --size 256 --centre 0,0");
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_NE(given.out.find("frame: centre (0, 0), 256 x 256 design pixels (given)"),
              std::string::npos)
        << given.out;
    counts = cellCounts(given.out);
    ASSERT_EQ(counts.size(), 4u) << given.out;
    EXPECT_GT(counts.back().second, counts.back().first / 2) << given.out;
}

TEST(ZvfxCommand, EmittersThatCannotBeSeenOrNeverMoveAreNamed) {
    // `nosize` has no SizeScale, `nomove` a Speed but no SpeedScale, `falls` gravity but no
    // SpeedScale, `fine` has both; sizes per axis count when separateSizeXY is on.
    const std::string full =
        R"("MaxCount": {"points": [[0, 5]]}, "Life": {"points": [[0, 1]]},
           "StartSize": {"points": [[0, 10]]}, "StartColorA": {"points": [[0, 255]]})";
    auto record = [&](const std::string& name, const std::string& extra,
                      const std::string& flags = "") {
        return R"({"namePath": "g\\l\\)" + name + "\"" + flags + R"(, "timeLines": {)" + full +
               extra + "}}";
    };
    const std::string json =
        R"({"groups": [{"name": "g", "layers": [{"name": "l", "emitters": [
             {"name": "nosize"}, {"name": "nomove"}, {"name": "falls"}, {"name": "fine"},
             {"name": "xy"}]}]}],
           "records": [)" +
        record("nosize", "") + "," + record("nomove", R"(, "SizeScale": {"points": [[0, 100]]},
                           "Speed": {"points": [[0, 80]]})") +
        "," + record("falls", R"(, "SizeScale": {"points": [[0, 100]]},
                          "GravityY": {"points": [[0, -300]]}, "SpeedScale": {"points": [[0, 0]]})") +
        "," +
        record("fine", R"(, "SizeScale": {"points": [[0, 100]]}, "Speed": {"points": [[0, 80]]},
                         "SpeedScale": {"points": [[0, 100], [100, 0]]})") +
        "," +
        record("xy", R"(, "SizeXScale": {"points": [[0, 100]]})", R"(, "separateSizeXY": true)") +
        "]}";
    TempFolder dir;
    dir.write("fx.json", json);
    ToolRun run =
        zvfx(dir, "compile " + quoted(dir.file("fx.json")) + " " + quoted(dir.file("fx.bin")));
    ASSERT_EQ(run.status, 0) << run.err;  // warnings only: the file is written
    EXPECT_TRUE(std::ifstream(dir.file("fx.bin")).good());
    struct Case {
        const char* emitter;
        const char* says;  // empty: no warning at all
    } cases[] = {
        {"g\\l\\nosize\": its particles are never seen: SizeScale", "yes"},
        {"g\\l\\nomove\": it is given a Speed but SpeedScale is 0", "yes"},
        {"g\\l\\falls\": it is given a GravityY but SpeedScale is 0", "yes"},
        {"g\\l\\xy\": its particles are never seen: SizeYScale", "yes"},
        {"g\\l\\fine\"", ""},
        {"g\\l\\xy\": its particles are never seen: SizeXScale", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run.err.find(c.emitter) != std::string::npos, *c.says != '\0')
            << c.emitter << "\n"
            << run.err;
}

TEST(ZvfxCommand, HelpIsTheUsageOnStdoutAndBadUsageIsAnError) {
    TempFolder dir;
    for (const char* help : {"--help", "-h"}) {
        ToolRun run = zvfx(dir, help);
        EXPECT_EQ(run.status, 0) << help;
        EXPECT_NE(run.out.find("usage: zvfx compile"), std::string::npos) << help;
        EXPECT_EQ(run.err, "") << help;
    }
    for (const char* bad : {"", "frobnicate", "preview a.bin g out.png --centre 1"}) {
        ToolRun run = zvfx(dir, bad);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_EQ(run.out, "") << bad;
        EXPECT_NE(run.err, "") << bad;
    }
}

}  // namespace
