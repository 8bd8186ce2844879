/*
 * Builds a still picture of the balls in a 720 x 1280 box that is centred in the window and shrunk
 * to fit. init() works out the heights and calls the builders for title, captions, row and grid;
 * the first one that fails makes create() return null. Row and grid both take their balls from
 * makeDemoBall() and their sizes from the two size rules, so the picture follows the same formulas
 * throughout. The node tree holds the balls, while the arrays only point at them for the getters.
 */
#include "desktop/demo/DemoScene.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "game/app/Global.h"

namespace desktop {

namespace {

const char* const kBallFont = "fonts/ball.fnt";
const char* const kTextFont = "font/856-CAI978.TTF";
const engine::Color4B kBackdrop(30, 36, 87, 255);
const engine::Color3B kCaptionColour(200, 196, 236);
constexpr float kCaptionSize = 30;
constexpr float kTitleSize = 64;
constexpr float kRowMargin = 12;  // left and right of the row of eight
constexpr float kGridBottom = 64;

}  // namespace

// With minIndex 1 and base 90, ball 2 has exactly the base diameter, ball 1 is 81 and ball 8 is (6
// x 0.1 + 1) x 90 = 144.
float ballDiameter(int index, int minIndex, float baseDiameter) {
    return ((index - minIndex - 1) * 0.1f + 1) * baseDiameter;
}

// With aimIndex 9, ball 10 gets 36, ball 8 gets 0.9 x 36 = 32.4 and ball 1 gets 0.55 x 36 = 19.8.
float ballLabelFontSize(int index, int aimIndex) {
    return ((index - aimIndex - 1) * 0.05f + 1) * 36;
}

engine::Sprite* makeDemoBall(int index, float diameter, float fontSize) {
    engine::Sprite* ball = engine::Sprite::createWithSpriteFrameName(Global::getBallImage(index));
    if (!ball) return nullptr;
    ball->setContentSize(engine::Size(diameter, diameter));
    engine::Label* label = engine::Label::createWithBMFont(kBallFont, Global::getLabel(index),
                                                           engine::TextHAlignment::CENTER);
    if (!label) return nullptr;
    label->setBMFontSize(fontSize);
    // The middle of the ball in its own coordinates, which is why the content size is set to the
    // diameter first.
    label->setPosition(diameter / 2, diameter / 2);
    label->setTag(DemoScene::kBallLabelTag);
    ball->addChild(label);
    return ball;
}

DemoScene* DemoScene::create() {
    auto* scene = new DemoScene();
    if (!scene->init()) {
        // A plain delete is right here, since the scene joins the autorelease pool only after
        // init() has succeeded.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool DemoScene::init() {
    if (!Scene::init()) return false;
    const engine::Size win = getContentSize();
    addChild(engine::LayerColor::create(kBackdrop, win.width, win.height), -1);

    // The layout box of the design size, centred, shrunk to fit a smaller window.
    engine::Node* content = engine::Node::create();
    content->setContentSize(engine::Size(kLayoutWidth, kLayoutHeight));
    content->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    content->setPosition(win.width / 2, win.height / 2);
    // The 1 in the list keeps a larger window from enlarging the layout. A 360 x 1280 window gives
    // 0.5; a window without an area gives 0 and leaves the scale alone.
    float fit = std::min({1.f, win.width / kLayoutWidth, win.height / kLayoutHeight});
    if (fit > 0) content->setScale(fit);
    addChild(content);

    // From the top: the title, the row under its caption, then the grid under its caption,
    // resting a margin above the bottom; the row sits in the middle of the room between.
    if (!buildTitle(content)) return false;
    // Eight lines of 72 above the margin of 64 put the grid's top at 640 and its caption at 676.
    // The division of the counts is a whole-number one, so kGridCount must stay a multiple of
    // kGridColumns.
    const float gridTop = kGridBottom + (kGridCount / kGridColumns) * kLayoutWidth / kGridColumns;
    const float rowCaption = 1050, gridCaption = gridTop + 36;
    if (!addCaption(content, "Ball sizes on the board", rowCaption)) return false;
    if (!addCaption(content, "Every ball, 2 to 1W", gridCaption)) return false;
    const float roomTop = rowCaption - 30, roomBottom = gridCaption + 30;
    if (!buildRow(content, roomTop, roomBottom)) return false;
    return buildGrid(content, gridTop);
}

bool DemoScene::buildTitle(engine::Node* content) {
    const engine::Vec2 centre(kLayoutWidth / 2, 1170);
    engine::Sprite* rays = engine::Sprite::createWithSpriteFrameName("ui/sunburst.png");
    engine::Sprite* ribbon = engine::Sprite::createWithSpriteFrameName("ui/ribbon.png");
    _title = engine::Label::createWithTTF("Zorvane", kTextFont, kTitleSize);
    // All three are checked before any is added or used.
    if (!rays || !ribbon || !_title) {
        engine::log("demo: the title needs ui/sunburst.png, ui/ribbon.png and %s", kTextFont);
        return false;
    }
    rays->setPosition(centre);
    rays->setScale(1.3f);
    rays->setColor(engine::Color3B(255, 214, 90));
    rays->setOpacity(110);
    rays->runAction(engine::RepeatForever::create(engine::RotateBy::create(12, 360)));
    content->addChild(rays);
    ribbon->setPosition(centre);
    ribbon->setScale(1.4f);
    content->addChild(ribbon);
    _title->setPosition(centre.x, centre.y + 6);
    content->addChild(_title);
    return true;
}

engine::Label* DemoScene::addCaption(engine::Node* content, const char* text, float y) {
    engine::Label* caption = engine::Label::createWithTTF(text, kTextFont, kCaptionSize);
    if (!caption) return nullptr;
    caption->setColor(kCaptionColour);
    caption->setPosition(kLayoutWidth / 2, y);
    content->addChild(caption);
    return caption;
}

// Balls 1 to 8 at their board sizes, touching in a zig-zag like a small pile: neighbours sit
// alternately high and low, with the least rise that lets the row fit between the margins.
bool DemoScene::buildRow(engine::Node* content, float roomTop, float roomBottom) {
    float radius[kRowCount];
    for (int i = 0; i < kRowCount; ++i)
        radius[i] = ballDiameter(i + 1, kMinIndex, kBaseDiameter) / 2;
    const float room = kLayoutWidth - 2 * kRowMargin;
    // Width of the row when neighbours' centres differ by `rise` in height. Touching centres lie
    // r1 + r2 apart, so the sideways step is the other leg of a right triangle: for balls 1 and 2,
    // 85.5 apart at a rise of 74, it is about 42.8. The max keeps a rise above that distance from
    // giving the root of a negative number.
    auto widthFor = [&](float rise) {
        float w = radius[0] + radius[kRowCount - 1];
        for (int i = 0; i + 1 < kRowCount; ++i) {
            float touch = radius[i] + radius[i + 1];
            w += std::sqrt(std::max(0.f, touch * touch - rise * rise));
        }
        return w;
    };
    // Flat, the row is 900 wide against a room of 696. Going up in steps of 1, 73 is still too
    // wide (about 700) and 74 fits (about 693). Ball 1's diameter, 81, limits the search should
    // the row never fit.
    float rise = 0;
    while (widthFor(rise) > room && rise < radius[0] * 2) rise += 1;

    const float width = widthFor(rise);
    // The largest ball (8) sits high; ball 1 (low when the count is even) reaches lowest.
    const float height = 2 * radius[kRowCount - 1] + rise;
    // Half of the spare height goes above the row: the room is 1020 - 706 = 314, the row 144 + 74
    // = 218, so top is 972 and the two lines of centres lie at 900 and 826.
    const float top = roomTop - std::max(0.f, (roomTop - roomBottom - height) / 2);
    const float highLine = top - radius[kRowCount - 1];
    float x = (kLayoutWidth - width) / 2 + radius[0];
    for (int i = 0; i < kRowCount; ++i) {
        if (i > 0) {
            float touch = radius[i - 1] + radius[i];
            x += std::sqrt(std::max(0.f, touch * touch - rise * rise));
        }
        // Counted from the right end, so that the largest ball is high whatever kRowCount is.
        const bool high = (kRowCount - 1 - i) % 2 == 0;
        const float y = high ? highLine : highLine - rise;
        const int index = i + 1;
        engine::Sprite* ball =
            makeDemoBall(index, radius[i] * 2, ballLabelFontSize(index, kAimIndex));
        if (!ball) return false;
        ball->setPosition(x, y);
        content->addChild(ball);
        _row[i] = ball;
    }
    return true;
}

// Every index at one size, ten to a line from the top left; each label keeps the size it has
// relative to its ball on the board.
bool DemoScene::buildGrid(engine::Node* content, float top) {
    const float cell = kLayoutWidth / kGridColumns;
    const float diameter = cell - 4;
    for (int i = 0; i < kGridCount; ++i) {
        const int index = i + 1;
        const float boardDiameter = ballDiameter(index, kMinIndex, kBaseDiameter);
        const float fontSize = ballLabelFontSize(index, kAimIndex) * diameter / boardDiameter;
        engine::Sprite* ball = makeDemoBall(index, diameter, fontSize);
        if (!ball) return false;
        // The 0.5 moves from a cell's corner to its centre: ball 1 lands at (36, 604) and ball 80
        // at (684, 100).
        ball->setPosition(cell * (i % kGridColumns + 0.5f), top - cell * (i / kGridColumns + 0.5f));
        content->addChild(ball);
        _grid[i] = ball;
    }
    return true;
}

engine::Sprite* DemoScene::getRowBall(int index) const {
    return index >= 1 && index <= kRowCount ? _row[index - 1] : nullptr;
}

engine::Sprite* DemoScene::getGridBall(int index) const {
    return index >= 1 && index <= kGridCount ? _grid[index - 1] : nullptr;
}

}  // namespace desktop
