/*
 * Feeds small JSON packages held in strings to the parser and checks both what it builds and what
 * it complains about. packageWith supplies a valid base package into which a test splices its own
 * items or components, and parse collects the result flag, the data and the errors in one value.
 * The good cases compare parsed fields with the text, while the broken ones are rows in a table,
 * each with a single fault to be found.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/package/PackageParser.h"

namespace {

// A small valid package; `components` and `items` are spliced in as JSON members.
std::string packageWith(const std::string& components, const std::string& items = "") {
    // The extra members go after "logo" and after "bar", with a comma put in front only when there
    // are any, so the base stays valid JSON when both are empty. The two base components double as
    // templates: "btn" has the children "bg" and "title" but no "bar", while "bar" has the child a
    // progress bar needs. The broken cases below depend on that difference.
    return R"({
  "format": "zorvane-ui-package", "version": 1, "name": "P", "spriteSheet": "plist/img.plist",
  "clickSound": "click",
  "items": {
    "click": {"kind": "sound", "file": "sound/click.wav"},
    "panel": {"kind": "image", "frame": "ui/panel.png", "scale9": [10, 12, 10, 12]},
    "logo": {"kind": "image", "file": "ui/logo.png"})" +
           (items.empty() ? "" : ",\n" + items) + R"(
  },
  "components": {
    "btn": {"size": [100, 40], "children": [
      {"name": "bg", "type": "image", "src": "panel", "size": [100, 40]},
      {"name": "title", "type": "text", "size": [100, 40], "align": "center"}]},
    "bar": {"size": [200, 20], "children": [
      {"name": "bar", "type": "image", "src": "panel", "size": [200, 20]}]})" +
           (components.empty() ? "" : ",\n" + components) + R"(
  }
})";
}

// What one call of parsePackage returned and filled in, kept together so that a test can look at
// all three.
struct Parsed {
    bool ok;
    ui::PackageData data;
    std::vector<ui::PackageError> errors;
};

// "ui/P.json" is no file on disk: the text comes from memory and the path only labels the errors.
Parsed parse(const std::string& text) {
    Parsed p;
    p.ok = ui::parsePackage(text, "ui/P.json", &p.data, &p.errors);
    return p;
}

TEST(PackageParser, ReadsItemsComponentsControllersGearsAndTransitions) {
    // The child "ok" carries three gears on c1, one each for display, position and look, and the
    // transition lists its steps out of time order on purpose: 1, 0, then 0.5.
    Parsed p = parse(packageWith(R"("w": {"size": [720, 1280], "fill": "#10203040",
      "controllers": [{"name": "c1", "pages": ["off", "on"], "selected": 1}],
      "children": [
        {"name": "ok", "type": "button", "src": "btn", "xy": [10, 20], "title": "OK", "mode": "check",
         "gears": [{"controller": "c1", "display": ["on"]},
                   {"controller": "c1", "xy": {"off": [1, 2], "1": [3, 4]}},
                   {"controller": "c1", "look": {"on": {"alpha": 0.5, "text": "Lit", "scale": 2}}}]},
        {"name": "p", "type": "progress", "src": "bar", "min": 0, "max": 50, "value": 5}],
      "transitions": [{"name": "t0", "items": [
        {"target": "p", "property": "alpha", "time": 1, "duration": 0.5, "from": 1, "to": 0},
        {"target": "ok", "property": "xy", "time": 0, "duration": 1, "from": [0, 0], "to": [5, 6],
         "ease": "backOut"},
        {"target": "ok", "property": "visible", "time": 0.5, "value": false}]}]})"));
    ASSERT_TRUE(p.ok) << (p.errors.empty() ? "" : p.errors[0].describe());
    const ui::PackageData& d = p.data;
    EXPECT_EQ(d.name, "P");
    EXPECT_EQ(d.version, 1);
    const ui::ItemDef* panel = d.item("panel");
    ASSERT_NE(panel, nullptr);
    // An item with a "frame" takes its file from the package's spriteSheet; "logo" below has a
    // "file" of its own and keeps it.
    EXPECT_EQ(panel->file, "plist/img.plist");
    EXPECT_EQ(panel->frame, "ui/panel.png");
    // Giving "scale9" is what selects this fill; its four numbers land in slice in the order
    // written, so index 1 holds the first 12.
    EXPECT_EQ(panel->fill, ui::ImageFill::Scale9);
    EXPECT_EQ(panel->slice[1], 12);
    EXPECT_EQ(d.item("logo")->file, "ui/logo.png");
    EXPECT_EQ(d.item("click")->kind, ui::ItemKind::Sound);
    // Components are items as well.
    ASSERT_NE(d.item("w"), nullptr);
    EXPECT_EQ(d.item("w")->kind, ui::ItemKind::Component);

    const ui::ComponentDef* w = d.component("w");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->hasFill);
    // The eight hex digits are read in pairs from the left, with alpha as the last pair.
    EXPECT_EQ(w->fill, engine::Color4B(0x10, 0x20, 0x30, 0x40));
    EXPECT_EQ(w->controllers[0].selected, 1);
    const ui::ChildDef& ok = w->children[0];
    EXPECT_EQ(ok.kind, ui::ObjectKind::Button);
    EXPECT_EQ(ok.button.mode, ui::ButtonMode::Check);
    EXPECT_EQ(ok.xy, engine::Vec2(10, 20));
    ASSERT_EQ(ok.gears.size(), 3u);
    // One flag per page of c1, which has the pages "off" and "on": display ["on"] turns into
    // false, true.
    EXPECT_EQ(ok.gears[0].shownOn, (std::vector<bool>{false, true}));
    // A page can be given by name or by its index as a string: "off" becomes key 0 and "1" becomes
    // key 1.
    EXPECT_EQ(ok.gears[1].xy.at(0), engine::Vec2(1, 2));
    EXPECT_EQ(ok.gears[1].xy.at(1), engine::Vec2(3, 4));
    const ui::GearLook& lit = ok.gears[2].looks.at(1);
    // The has flags record which members the JSON gave, so that an absent one, here the icon, can
    // be told from one set to a default.
    EXPECT_TRUE(lit.hasAlpha && lit.hasText && lit.hasScale && !lit.hasIcon);
    // A single number for scale applies to both axes.
    EXPECT_EQ(lit.scale, engine::Vec2(2, 2));
    EXPECT_EQ(w->children[1].progress.max, 50);

    const ui::TransitionDef* t0 = w->transition("t0");
    ASSERT_NE(t0, nullptr);
    // Steps are ordered by start time; the timeline ends with the last step.
    ASSERT_EQ(t0->items.size(), 3u);
    // After sorting, the order is ok's xy at 0, ok's visible at 0.5 and p's alpha at 1.
    EXPECT_EQ(t0->items[0].target, "ok");
    EXPECT_EQ(t0->items[0].ease, ui::EaseType::BackOut);
    EXPECT_EQ(t0->items[1].property, ui::TransitionProperty::Visible);
    // The target name is resolved to a position among the children: "p" is the second, so 1.
    EXPECT_EQ(t0->items[2].targetIndex, 1);
    // The steps end at 0 + 1 = 1, at 0.5 and at 1 + 0.5 = 1.5, and the latest end counts.
    EXPECT_FLOAT_EQ(t0->totalDuration(), 1.5f);
}

TEST(PackageParser, CommentsAndTrailingCommasAreAccepted) {
    // The spliced text holds both leniencies, a // comment after a comma and a trailing comma
    // before the closing brace, neither of which strict JSON permits.
    std::string text = packageWith(R"("c": {"size": [1, 1], // a comment
      "children": [],})");
    EXPECT_TRUE(parse(text).ok);
}

// Each broken package names the item at fault and what is wrong with it.
TEST(PackageParser, BrokenPackagesNameTheItemAndTheFault) {
    // The item is "(package)" for faults at the top level, the bare name for an item or component,
    // and otherwise the component, a slash and the child, controller or transition. Several rows
    // sit right at a limit: a progress range of 5 to 5 is empty, a controller with pages "a" and
    // "b" has no page 2, and one with a single page cannot select 1. In the last row a holds b and
    // b holds a, so the loop has to be found across two components.
    struct Case {
        const char* what;
        std::string text;
        const char* item;
        const char* message;
    } cases[] = {
        {"not JSON", "{\"format\": ", "(package)", "not valid JSON at line 1"},
        {"newer version", R"({"format": "zorvane-ui-package", "version": 2, "name": "P"})",
         "(package)", "version 2 is not supported"},
        {"no name", R"({"format": "zorvane-ui-package", "version": 1})", "(package)",
         "missing \"name\""},
        {"typo in a top-level key",
         R"({"format": "zorvane-ui-package", "version": 1, "name": "P", "itmes": {}})", "(package)",
         "unknown key \"itmes\""},
        {"unknown item kind", packageWith("", R"("x": {"kind": "video", "file": "a"})"), "x",
         "unknown kind \"video\""},
        {"image with frame and file",
         packageWith("", R"("x": {"kind": "image", "frame": "a.png", "file": "b.png"})"), "x",
         "either a \"frame\""},
        {"sound without file", packageWith("", R"("x": {"kind": "sound"})"), "x",
         "a sound needs a \"file\""},
        {"component without size", packageWith(R"("c": {"children": []})"), "c",
         "needs a \"size\""},
        {"child without type",
         packageWith(R"("c": {"size": [1, 1], "children": [{"name": "n1"}]})"), "c/n1",
         "missing \"type\""},
        {"duplicate child", packageWith(R"("c": {"size": [1, 1], "children": [
           {"name": "n1", "type": "graph", "size": [1, 1]},
           {"name": "n1", "type": "graph", "size": [1, 1]}]})"),
         "c/n1", "duplicate child name"},
        {"wrong value type", packageWith(R"("c": {"size": [1, 1], "children": [
           {"name": "n1", "type": "graph", "size": [1, 1], "alpha": "half"}]})"),
         "c/n1", "\"alpha\" must be a number"},
        {"bad colour", packageWith(R"("c": {"size": [1, 1], "children": [
           {"name": "n1", "type": "graph", "size": [1, 1], "fill": "red"}]})"),
         "c/n1", "must be a colour"},
        {"image of a missing item", packageWith(R"("c": {"size": [1, 1], "children": [
           {"name": "n1", "type": "image", "src": "nope"}]})"),
         "c/n1", "\"src\" \"nope\" names no image item"},
        {"button of a sound", packageWith(R"("c": {"size": [1, 1], "children": [
           {"name": "n1", "type": "button", "src": "click"}]})"),
         "c/n1", "names no component"},
        {"progress template without bar", packageWith(R"("c": {"size": [1, 1], "children": [
           {"name": "n1", "type": "progress", "src": "btn"}]})"),
         "c/n1", "has no child \"bar\""},
        {"empty progress range", packageWith(R"("c": {"size": [1, 1], "children": [
           {"name": "n1", "type": "progress", "src": "bar", "min": 5, "max": 5}]})"),
         "c/n1", "\"max\" must be greater"},
        {"gear of a missing controller", packageWith(R"("c": {"size": [1, 1], "children": [
           {"name": "n1", "type": "graph", "size": [1, 1],
            "gears": [{"controller": "c9", "display": [0]}]}]})"),
         "c/n1", "no controller \"c9\""},
        {"gear page out of range",
         packageWith(R"("c": {"size": [1, 1], "controllers": [{"name": "c1", "pages": ["a", "b"]}],
           "children": [{"name": "n1", "type": "graph", "size": [1, 1],
            "gears": [{"controller": "c1", "display": [2]}]}]})"),
         "c/n1", "controller \"c1\" has no page 2"},
        {"selected page out of range", packageWith(R"("c": {"size": [1, 1],
           "controllers": [{"name": "c1", "pages": ["a"], "selected": 1}]})"),
         "c/c1", "\"selected\" is out of range"},
        {"transition of a missing child",
         packageWith(R"("c": {"size": [1, 1], "transitions": [{"name": "t0", "items": [
           {"target": "n9", "property": "alpha", "to": 0}]}]})"),
         "c/t0", "no child \"n9\""},
        {"negative duration",
         packageWith(R"("c": {"size": [1, 1], "children": [{"name": "n1", "type": "graph",
           "size": [1, 1]}], "transitions": [{"name": "t0", "items": [
           {"target": "n1", "property": "alpha", "duration": -1, "to": 0}]}]})"),
         "c/t0", "\"duration\" must not be negative"},
        {"unknown ease",
         packageWith(R"("c": {"size": [1, 1], "children": [{"name": "n1", "type": "graph",
           "size": [1, 1]}], "transitions": [{"name": "t0", "items": [
           {"target": "n1", "property": "alpha", "to": 0, "ease": "wobble"}]}]})"),
         "c/t0", "unknown ease \"wobble\""},
        {"component containing itself",
         packageWith(R"("a": {"size": [1, 1], "children": [{"name": "n1", "type": "component",
           "src": "b"}]}, "b": {"size": [1, 1], "children": [{"name": "n1", "type": "component",
           "src": "a"}]})"),
         "a/n1", "contains itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parsed p = parse(c.text);
        EXPECT_FALSE(p.ok);
        bool found = false;
        // The parser may report more than one error, so the expected one can stand anywhere in the
        // list. Its item must match in full, its message only in part, which leaves the wording
        // around the key phrase free to change. The file label is checked on every error.
        for (const ui::PackageError& e : p.errors) {
            EXPECT_EQ(e.file, "ui/P.json");
            found = found || (e.item == c.item && e.message.find(c.message) != std::string::npos);
        }
        // The first error is printed on a mismatch because it usually shows what the parser
        // objected to instead; an empty list prints "none".
        EXPECT_TRUE(found) << "expected " << c.item << ": " << c.message << "; first error: "
                           << (p.errors.empty() ? "none" : p.errors[0].describe());
        // A failed parse leaves the output untouched.
        EXPECT_TRUE(p.data.components.empty());
    }
}

}  // namespace
