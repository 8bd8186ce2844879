// The game relies on these components, children and items of Package1 by name and kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ui/package/PackageParser.h"

namespace {

// The environment variable wins; without it the path is relative, so the test must then run from
// the folder that holds Resources.
std::string resources() {
    const char* dir = std::getenv("ZORVANE_RESOURCES");
    return dir ? dir : "Resources";
}

// Parses the package once for the suite and keeps the result in statics, which the tests only
// read. Each test begins by asserting ok, as data means nothing after a failed parse.
class Package1Contract : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string path = resources() + "/ui/Package1.json";
        std::ifstream in(path);
        // On failure this returns before parsing and ok stays false, so the tests stop at their
        // first line.
        ASSERT_TRUE(in) << "cannot read " << path;
        std::stringstream text;
        text << in.rdbuf();
        std::vector<ui::PackageError> errors;
        ok = ui::parsePackage(text.str(), path, &data, &errors);
        // Every parse error becomes a failure of its own, so one run shows them all.
        for (const ui::PackageError& e : errors) ADD_FAILURE() << e.describe();
    }
    static bool ok;
    static ui::PackageData data;
};
bool Package1Contract::ok = false;
ui::PackageData Package1Contract::data;

TEST_F(Package1Contract, EveryNamedChildExistsWithItsKind) {
    ASSERT_TRUE(ok);
    using K = ui::ObjectKind;
    // One child the game looks up: its component, its name and the kind it must have.
    struct Want {
        const char* component;
        const char* child;
        K kind;
    } wants[] = {
        {"loading", "n4", K::ProgressBar}, {"main", "n0", K::Button},
        {"main", "n20", K::Button},        {"main", "n15", K::Button},
        {"main", "n17", K::Button},        {"main", "n21", K::Text},
        {"main", "n11", K::Graph},         {"main", "n7", K::Text},
        {"main", "n3", K::ProgressBar},    {"main", "n14", K::Graph},
        {"gold_counter", "n5", K::Text},   {"gold_counter", "n4", K::Image},
        {"levelup", "n2", K::Text},        {"levelup", "n3", K::Button},
        {"levelup", "n9", K::Button},      {"levelup", "n10", K::Button},
        {"shop", "n24", K::Button},        {"shop", "n27", K::Button},
        {"shop", "closeButton", K::Button},
        {"free_coins", "n15", K::Text},    {"free_coins", "n4", K::Button},
        {"free_coins", "n2", K::Button},   {"revive", "n18", K::Text},
        {"revive", "n3", K::Text},         {"revive", "n4", K::Text},
        {"revive", "n5", K::Text},         {"revive", "n15", K::Button},
        {"revive", "n10", K::Button},      {"revive", "n11", K::Button},
        {"revive", "n1", K::Button},       {"balloon", "n1", K::Button},
        {"combo_show", "n1", K::Text},     {"settings", "n27", K::Button},
        {"settings", "n28", K::Button},    {"settings", "n5", K::Button},
        {"settings", "n6", K::Button},     {"settings", "n30", K::Button},
        {"rate_us", "n2", K::Button},      {"rate_us", "n3", K::Button},
        {"rate_us", "n4", K::Button},      {"rate_us", "n5", K::Button},
        {"rate_us", "n6", K::Button},      {"rate_us", "n11", K::Button},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(std::string(w.component) + "/" + w.child);
        const ui::ComponentDef* com = data.component(w.component);
        // A missing component or child ends the test at once, since the lines after it would go
        // through a null pointer or a bad index. A wrong kind is only recorded and the loop goes
        // on.
        ASSERT_NE(com, nullptr);
        int i = com->childIndex(w.child);
        ASSERT_GE(i, 0);
        EXPECT_EQ(com->children[i].kind, w.kind);
    }
    // "n20" of "main" is the gold counter, whose children the game reaches.
    const ui::ComponentDef* main = data.component("main");
    // The index needs no check here: the loop above has already asserted that main has an "n20".
    EXPECT_EQ(main->children[main->childIndex("n20")].src, "gold_counter");
}

TEST_F(Package1Contract, ControllersTransitionsRangesAndModes) {
    ASSERT_TRUE(ok);
    // No capture is needed because data is a static member.
    auto com = [](const char* n) { return data.component(n); };
    EXPECT_EQ(
        com("free_coins")->controllers.at(com("free_coins")->controllerIndex("c1")).pages.size(),
        4u);
    // at() checks its range, so an index that fits no controller throws and fails the test instead
    // of reading beyond the list.
    EXPECT_EQ(com("revive")->controllers.at(com("revive")->controllerIndex("c1")).pages.size(), 2u);
    for (const char* n : {"gameover", "balloon", "combo_show"}) {
        ASSERT_NE(com(n)->transition("t0"), nullptr) << n;
        // Requires more than half a second, so a transition that is present but empty fails too.
        EXPECT_GT(com(n)->transition("t0")->totalDuration(), 0.5f) << n;
    }
    // Stars: a "button" controller with page 0 unlit and page 1 lit.
    const ui::ComponentDef* star =
        com(com("rate_us")->children[com("rate_us")->childIndex("n2")].src.c_str());
    ASSERT_GE(star->controllerIndex("button"), 0);
    // Comparing the whole list fixes the order as well as the names: "off" is index 0 and "on" is
    // index 1.
    EXPECT_EQ(star->controllers[star->controllerIndex("button")].pages,
              (std::vector<std::string>{"off", "on"}));
    const ui::ChildDef& bar = com("loading")->children[com("loading")->childIndex("n4")];
    EXPECT_EQ(bar.progress.min, 0);
    EXPECT_EQ(bar.progress.max, 100);
    // These two buttons of settings must keep a checked state rather than act as plain push
    // buttons.
    for (const char* n : {"n27", "n28"}) {
        EXPECT_EQ(com("settings")->children[com("settings")->childIndex(n)].button.mode,
                  ui::ButtonMode::Check);
    }
    // The board area fills most of the screen.
    const ui::ChildDef& board = com("main")->children[com("main")->childIndex("n14")];
    // Half of 720 x 1280 is 460800. The comparison is strict, so a board of 720 x 640, exactly
    // half, would fail.
    EXPECT_GT(board.size.width * board.size.height, 0.5f * 720 * 1280);
}

TEST_F(Package1Contract, SoundItemsAreFiles) {
    ASSERT_TRUE(ok);
    for (const char* n : {"bg_music", "sfx_voice1", "sfx_voice2", "sfx_voice3", "sfx_voice4",
                          "sfx_hammer", "sfx_wild", "sfx_merge"}) {
        // Looks the sound up by item name and checks the entry alone: it must be a sound and name
        // some file, which is not opened here.
        const ui::ItemDef* item = data.item(n);
        ASSERT_NE(item, nullptr) << n;
        EXPECT_EQ(item->kind, ui::ItemKind::Sound);
        EXPECT_FALSE(item->file.empty());
    }
    // clickSound holds an item name, so it has to resolve through the same lookup as the sounds
    // above.
    ASSERT_NE(data.item(data.clickSound), nullptr);
}

}  // namespace
