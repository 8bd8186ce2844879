/*
 * Checks how components built from Package1 behave on the stage: name and address lookups, typed
 * casts, layout, progress bars, controller pages, buttons and transitions. The fixture loads the
 * package and creates the root before each test, and show() builds a component by name and adds it
 * to that root, so child names and expected numbers belong to the package's data. A setter's
 * effect is read at once, without running a frame; the transition test alone advances the main
 * loop.
 */
#include "UiFixture.h"
#include "ui/objects/Graph.h"
#include "ui/objects/Image.h"
#include "ui/objects/ProgressBar.h"
#include "ui/objects/TextField.h"

namespace {

using PackageRuntime = UiFixture;

TEST_F(PackageRuntime, AddingAgainChangesNothingAndUnknownNamesGiveNull) {
    EXPECT_EQ(ui::Package::addPackage("Package1"), package);
    EXPECT_EQ(ui::Package::getByName("Package1"), package);
    EXPECT_EQ(ui::Package::addPackage("NoSuchPackage"), nullptr);
    EXPECT_EQ(package->createObject("no_such_component"), nullptr);
    EXPECT_EQ(ui::Package::createObject("NoSuchPackage", "main"), nullptr);
    // An image or a sound is an item, not a component.
    EXPECT_EQ(package->createObject("panel"), nullptr);
    EXPECT_EQ(package->createObject("bg_music"), nullptr);
}

TEST_F(PackageRuntime, ItemAddressesResolveToTheirKindAndFile) {
    struct Case {
        const char* url;
        bool found;
        ui::ItemKind kind;
        const char* file;
    } cases[] = {
        {"ui://Package1/bg_music", true, ui::ItemKind::Sound, "sound/bg_music.wav"},
        {"ui://Package1/sfx_voice4", true, ui::ItemKind::Sound, "sound/sfx_voice4.wav"},
        {"ui://Package1/sfx_merge", true, ui::ItemKind::Sound, "sound/sfx_merge.wav"},
        {"ui://Package1/panel", true, ui::ItemKind::Image, "plist/img.plist"},
        {"ui://Package1/main", true, ui::ItemKind::Component, "ui/Package1.json"},
        {"ui://Package1/sfx_none", false, ui::ItemKind::Sound, ""},
        {"ui://Package2/bg_music", false, ui::ItemKind::Sound, ""},
        {"ui://Package1", false, ui::ItemKind::Sound, ""},
        {"Package1/bg_music", false, ui::ItemKind::Sound, ""},
        {"", false, ui::ItemKind::Sound, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const ui::PackageItem* item = ui::Package::getItemByURL(c.url);
        // ASSERT leaves the whole test on a mismatch, so an item that is wrongly missing cannot
        // slip through the skip below.
        ASSERT_EQ(item != nullptr, c.found);
        if (!item) continue;
        EXPECT_EQ(item->kind, c.kind);
        EXPECT_EQ(item->file, c.file);
    }
    EXPECT_EQ(ui::Package::getItemURL("Package1", "sfx_wild"), "ui://Package1/sfx_wild");
}

TEST_F(PackageRuntime, ChildrenAndTypedLookupsReturnNullForTheWrongKind) {
    ui::Component* main = show("main");
    // show() reports a null with EXPECT and carries on, so this ASSERT is what stops the test
    // before main is dereferenced.
    ASSERT_NE(main, nullptr);
    ui::Object* n20 = main->getChild("n20");
    ASSERT_NE(n20, nullptr);
    // The typed lookups go by the object's real type and give null when it does not fit. That is
    // why n20 passes both as a button and as a component but not as a text field.
    EXPECT_NE(n20->asButton(), nullptr);
    EXPECT_NE(n20->asCom(), nullptr);  // a button is a component
    EXPECT_EQ(n20->asTextField(), nullptr);
    EXPECT_EQ(n20->asProgress(), nullptr);
    ASSERT_NE(n20->asCom()->getChild("n5"), nullptr);
    EXPECT_NE(n20->asCom()->getChild("n5")->asTextField(), nullptr);
    EXPECT_NE(n20->asCom()->getChild("n4")->asImage(), nullptr);
    EXPECT_NE(main->getChild("n3")->asProgress(), nullptr);
    EXPECT_EQ(main->getChild("n3")->asButton(), nullptr);
    EXPECT_NE(main->getChild("n14")->asGraph(), nullptr);
    EXPECT_EQ(main->getChild("n14")->asCom(), nullptr);
    EXPECT_EQ(main->getChild("n99"), nullptr);
    EXPECT_EQ(main->getChild("n21")->asTextField()->getText(), "512");
    main->getChild("n21")->asTextField()->setText("4K");
    EXPECT_EQ(main->getChild("n21")->asTextField()->getText(), "4K");
}

TEST_F(PackageRuntime, DisplayNodesSitAtTheBottomLeftCornerWithTheObjectsSize) {
    ui::Component* main = show("main");
    ui::Object* board = main->getChild("n14");
    // Authored top-down at (16, 240) with 688 x 844 in a 1280-high component.
    EXPECT_EQ(board->getPosition(), engine::Vec2(16, 1280 - 240 - 844));
    EXPECT_EQ(board->getSize(), engine::Size(688, 844));
    engine::Node* node = board->getDisplayObject();
    EXPECT_EQ(node->getContentSize(), engine::Size(688, 844));
    EXPECT_EQ(node->convertToWorldSpace({0, 0}), engine::Vec2(16, 196));
    // The far corner is (16 + 688, 196 + 844) = (704, 1040), which holds while main and the root
    // add no offset or scale.
    EXPECT_EQ(node->convertToWorldSpace({688, 844}), engine::Vec2(704, 1040));
}

TEST_F(PackageRuntime, FullScreenStretchesTheBoardAndKeepsTheBarsAtTheirEdges) {
    ui::Component* main = show("main");
    ui::Object* pause = main->getChild("n0");
    ui::Object* board = main->getChild("n14");
    ui::Object* hammer = main->getChild("n17");
    // getY() measures from the bottom, so the gap to the top edge is the parent's height less the
    // object's y and height.
    float pauseFromTop = 1280 - pause->getY() - pause->getHeight();
    float hammerY = hammer->getY();
    main->setSize(720, 1600);  // a tall phone with the fixed-width policy
    EXPECT_EQ(1600 - pause->getY() - pause->getHeight(), pauseFromTop);
    EXPECT_EQ(hammer->getY(), hammerY);
    // The component grows by 1600 - 1280 = 320 and the board takes all of it as height. Its bottom
    // stays at 196, so the gap above it is still 1600 - 196 - 1164 = 240.
    EXPECT_EQ(board->getHeight(), 844 + 320);
    EXPECT_EQ(board->getY(), 196);
    main->makeFullScreen();
    EXPECT_EQ(main->getSize(), root->getSize());
}

TEST_F(PackageRuntime, ProgressFillFollowsTheValueWithinTheRange) {
    ui::Component* loading = show("loading");
    ui::ProgressBar* bar = loading->getChild("n4")->asProgress();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getMin(), 0);
    EXPECT_EQ(bar->getMax(), 100);
    ui::Object* fill = bar->getChild("bar");
    float full = bar->getWidth() - 8;  // the fill sits in the track with a 4 px margin
    bar->setValue(25);
    // With a range of 0 to 100, a value of 25 fills (25 - 0) / (100 - 0) = 0.25 of the track's
    // inner width.
    EXPECT_NEAR(fill->getWidth(), full * 0.25f, 1e-3);
    bar->setValue(250);  // values beyond the range are kept but the fill stops at full
    EXPECT_EQ(bar->getValue(), 250);
    EXPECT_NEAR(fill->getWidth(), full, 1e-3);
    bar->setValue(-5);
    EXPECT_EQ(fill->getWidth(), 0);
    EXPECT_FALSE(fill->isVisible());
}

// Pages 1 and 3 show the countdown and put the watch button 80 px lower, at 460 instead of 380,
// while pages 2 and 3 change the amount to +200. Ending on page 0 again shows that leaving a page
// undoes what it changed.
TEST_F(PackageRuntime, ControllerPagesSwitchVisibilityPositionsAndTexts) {
    ui::Component* fc = show("free_coins");
    ui::Controller* c1 = fc->getController("c1");
    ASSERT_NE(c1, nullptr);
    ASSERT_EQ(c1->getPageCount(), 4);
    ui::Object* countdown = fc->getChild("n15");
    ui::Object* watch = fc->getChild("n4");
    ui::TextField* amount = fc->getChild("amount")->asTextField();
    struct Page {
        int index;
        bool countdownShown;
        float watchTop;  // top-down y of the watch button
        const char* amount;
    } pages[] = {
        {0, false, 380, "+1000"}, {1, true, 460, "+1000"},  {2, false, 380, "+200"},
        {3, true, 460, "+200"},   {0, false, 380, "+1000"},  // back again: the authored values come
                                                             // back
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.index);
        c1->setSelectedIndex(p.index);
        EXPECT_EQ(c1->getSelectedIndex(), p.index);
        // Visibility is read from the display node, so the page change has to reach the engine's
        // tree and not just the UI object.
        EXPECT_EQ(countdown->getDisplayObject()->isVisible(), p.countdownShown);
        // The component is 700 high, so this turns the bottom-up y back into the top-down one of
        // the table.
        EXPECT_EQ(700 - watch->getY() - watch->getHeight(), p.watchTop);
        EXPECT_EQ(amount->getText(), p.amount);
    }
    c1->setSelectedIndex(7);  // outside the pages: ignored
    EXPECT_EQ(c1->getSelectedIndex(), 0);

    ui::Component* revive = show("revive");
    ui::Controller* rc = revive->getController("c1");
    rc->setSelectedIndex(1);
    EXPECT_TRUE(revive->getChild("n15")->getDisplayObject()->isVisible());
    EXPECT_FALSE(revive->getChild("n10")->getDisplayObject()->isVisible());
    rc->setSelectedIndex(0);
    EXPECT_FALSE(revive->getChild("n15")->getDisplayObject()->isVisible());
    EXPECT_TRUE(revive->getChild("n10")->getDisplayObject()->isVisible());
}

TEST_F(PackageRuntime, StarPagesLightAndUnlightAndTogglesKeepTheirSelection) {
    ui::Component* rate = show("rate_us");
    for (const char* star : {"n2", "n3", "n4", "n5", "n6"}) {
        ui::Component* s = rate->getChild(star)->asCom();
        ASSERT_NE(s, nullptr) << star;
        ui::Controller* c = s->getController("button");
        ASSERT_NE(c, nullptr) << star;
        // A page swaps the item behind the same image object, so picture can be fetched once and
        // read after both switches.
        ui::Image* picture = s->getChild("bg")->asImage();
        c->setSelectedIndex(1);
        EXPECT_EQ(picture->getItem()->name, "star_on");
        c->setSelectedIndex(0);
        EXPECT_EQ(picture->getItem()->name, "star_off");
    }
    ui::Component* settings = show("settings");
    ui::Button* vibration = settings->getChild("n27")->asButton();
    ASSERT_NE(vibration, nullptr);
    EXPECT_EQ(vibration->getMode(), ui::ButtonMode::Check);
    ui::Image* knob = vibration->getChild("bg")->asImage();
    // Selected means off for this switch: the selected state shows switch_off, and the click that
    // clears it brings switch_on.
    vibration->setSelected(true);
    EXPECT_EQ(knob->getItem()->name, "switch_off");
    vibration->performClick();  // a check button toggles on click
    EXPECT_FALSE(vibration->isSelected());
    EXPECT_EQ(knob->getItem()->name, "switch_on");
}

TEST_F(PackageRuntime, TransitionOfABuiltComponentAnimatesItsChildrenAndCompletes) {
    ui::Component* combo = show("combo_show");
    ui::Transition* t0 = combo->getTransition("t0");
    ASSERT_NE(t0, nullptr);
    EXPECT_EQ(combo->getTransition("t1"), nullptr);
    ui::Object* text = combo->getChild("n1");
    int done = 0;
    t0->play([&] { ++done; });
    EXPECT_NEAR(text->getScaleX(), 0.2f, 1e-4);  // the pop starts small at once
    // This reads the state at 0.5 s, with the pop finished and the text opaque; the 60 frames
    // further down reach 1.5 s, past the fade-out and the end.
    frames(30);
    EXPECT_NEAR(text->getScaleX(), 1, 1e-3);
    EXPECT_NEAR(text->getAlpha(), 1, 1e-3);
    EXPECT_TRUE(t0->isPlaying());
    frames(60);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t0->isPlaying());
    EXPECT_NEAR(text->getAlpha(), 0, 1e-3);
}

}  // namespace
