// zvui, the UI package on the command line: the build's check of assets/ui/Package1.json
// refuses a package whose component names a missing image, naming the file and the
// component, and one component renders on its own with every controller page.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/tools/ResourceFiles.h"
#include "tests/tools/ToolRun.h"

namespace zvtest {
namespace {

std::string packageSource() {
    std::ifstream in(ZV_UI_PACKAGE_SOURCE, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(UiTool, CheckNamesTheSourceFileAndTheComponentOfABrokenReference) {
    ScratchDir dir("zvui_check");
    RunResult good = runTool(ZV_ZVUI, {"check", ZV_UI_PACKAGE_SOURCE}, dir);
    EXPECT_EQ(good.status, 0) << good.errorOutput;

    std::string text = packageSource();
    const std::string from = R"("src": "star_off")";
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << "the star button no longer uses star_off";
    text.replace(at, from.size(), R"("src": "star_of")");
    const std::string broken = dir.str() + "/Package1.json";
    std::ofstream(broken) << text;
    RunResult bad = runTool(ZV_ZVUI, {"check", broken}, dir);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.errorOutput.find(broken + ": star/bg: \"src\" \"star_of\" names no"),
              std::string::npos)
        << bad.errorOutput;
}

#if ZV_HAS_DESKTOP  // rendering needs the off-screen view of the desktop parts
TEST(UiTool, RenderDrawsOneComponentWithEachControllerPage) {
    ScratchDir dir("zvui_render");
    RunResult r = runTool(ZV_ZVUI, {"render", "star", dir.str()}, dir);
    ASSERT_EQ(r.status, 0) << r.errorOutput;
    EXPECT_EQ(filesBelow(dir.path()),
              (std::vector<std::string>{"star.png", "star_button_off.png", "star_button_on.png"}));
    for (const std::string& name : filesBelow(dir.path()))
        EXPECT_GT(loadPng((dir.path() / name).string()).width, 0) << name;

    RunResult missing = runTool(ZV_ZVUI, {"render", "no_such_component", dir.str()}, dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errorOutput.find("no_such_component"), std::string::npos)
        << missing.errorOutput;
}
#endif

}  // namespace
}  // namespace zvtest
