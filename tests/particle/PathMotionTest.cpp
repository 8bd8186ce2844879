// Path motion: the repeat forms, step extras and events, easing, and the text form of the steps.
#include "EmitterFixtures.h"
#include "engine/actions/Actions.h"

namespace fxtest {
namespace {

// Both helpers work on state the test holds: path() edits the single entry "walk" of the given
// manager, and nodeAt() hands its node to the scene.
class Paths : public ParticleTest {
  protected:
    // A one-step path that moves 100 right in 2 s.
    PathData& path(Effects& fx, bool forever, bool redraw, int count) {
        PathData& p = fx.m.paths["walk"];
        p.name = "walk";
        p.repeatForever = forever;
        p.redrawEachPass = redraw;
        p.repeatCount = count;
        // One step is kept if it already exists, so a second call on the same manager would not
        // reset the step's other fields.
        p.points.resize(1);
        p.points[0].duration = 2;
        p.points[0].position = {100, 0, 0};
        return p;
    }
    ParticleNode* nodeAt(float x, float y) {
        auto* node = ParticleNode::create();
        // The origin is set and not the position, because a path measures from the origin and
        // places the node itself.
        node->origin = {x, y, 0};
        scene->addChild(node);
        return node;
    }
};

TEST_F(Paths, RepeatFormsAddUpOrStartOver) {
    // At 60 frames a second, 360 frames are 6 s, or three passes of 2 s: 10 + 3 * 100 = 310. A
    // single pass stops at 110. The last row runs exactly one pass of 120 frames and is back at
    // 10.
    struct Case {
        bool forever, redraw;
        int count;
        int frames;       // counted after the first, which counts no time
        float expectedX;  // from an origin at 10
    } cases[] = {
        {false, false, 3, 360, 310},  // three passes of the same draw
        {false, true, 3, 360, 310},   // three passes, each drawn anew
        {true, false, 0, 360, 310},   // forever: keeps adding up
        {false, false, 1, 360, 110},  // one pass only
        {true, true, 0, 120, 10},     // back at the origin as soon as the first pass ends
    };
    for (const Case& c : cases) {
        Effects fx;
        path(fx, c.forever, c.redraw, c.count);
        ParticleNode* node = nodeAt(10, 0);
        fx.m.runPathToNode("walk", node);
        // No frame has run yet, so runPathToNode itself must have placed the node.
        EXPECT_EQ(node->getPositionX(), 10);
        ASSERT_NE(node->getActionByTag(kParticlePathActionTag), nullptr);
        frames(1 + c.frames);
        EXPECT_NEAR(node->getPositionX(), c.expectedX, 0.01f) << c.forever << c.redraw << c.count;
        // The node leaves the scene before fx, whose manager supplied the path, goes out of scope.
        node->removeFromParent();
    }
}

TEST_F(Paths, RedrawnLoopsStartAtNewPositionsAroundTheOffset) {
    Effects fx;
    PathData& p = path(fx, true, true, 0);
    p.offset = {0, 50, 0};
    // A start is the origin plus the offset, give or take the variance: x is 100 + 0 with 20
    // either way, so 80 to 120, and y is 0 + 50 with no spread.
    p.offsetVar = {20, 0, 0};
    p.points[0].duration = 0.1f;
    ParticleNode* node = nodeAt(100, 0);
    fx.m.runPathToNode("walk", node);
    std::vector<float> starts;
    for (int loop = 0; loop < 4; ++loop) {
        starts.push_back(node->getPositionX());
        EXPECT_EQ(node->getPositionY(), 50);
        EXPECT_GE(node->getPositionX(), 80);
        EXPECT_LE(node->getPositionX(), 120);
        frames(1 + 6);  // one pass, then the restart
    }
    std::sort(starts.begin(), starts.end());
    // After sorting, equal values are neighbours, and unique returns the end only if there are
    // none. So all four starts differ.
    EXPECT_EQ(std::unique(starts.begin(), starts.end()), starts.end());
}

TEST_F(Paths, StepLengthsNeverGoNegative) {
    Effects fx;
    PathData& p = path(fx, false, false, 1);
    p.points[0].duration = 0.1f;
    // A variance of 10 around 0.1 can reach far below zero, so a drawn length has to be limited.
    // One draw could be positive by chance, hence the twenty tries.
    p.points[0].durationVar = 10;
    for (int i = 0; i < 20; ++i) {
        auto* pass = dynamic_cast<engine::ActionInterval*>(fx.m.getPathAction("walk", scene));
        ASSERT_TRUE(pass);
        EXPECT_GE(pass->getDuration(), 0);
    }
    // No action is made for a null node, an unknown name or, once the steps are cleared, a path
    // without steps.
    EXPECT_EQ(fx.m.getPathAction("walk", nullptr), nullptr);
    EXPECT_EQ(fx.m.getPathAction("nope", scene), nullptr);
    p.points.clear();
    EXPECT_EQ(fx.m.getPathAction("walk", scene), nullptr);
}

TEST_F(Paths, ExtrasRotateScaleAndSkewToOrByTheirValues) {
    for (bool relative : {false, true}) {
        Effects fx;
        PathData& p = path(fx, false, false, 1);
        PathPointData& step = p.points[0];
        step.rotateEnabled = step.scaleEnabled = step.skewEnabled = true;
        step.rotateRelative = step.scaleRelative = step.skewRelative = relative;
        step.rotateValue = {0, 0, 30};
        step.scaleValue = {2, 3, 1};
        step.skewValues[0] = 10;
        step.skewValues[1] = 5;
        ParticleNode* node = nodeAt(0, 0);
        // The start values separate the two modes. Relative rotation and skew add, 10 + 30 = 40
        // and 4 + 10 = 14, while relative scale multiplies, 2 * 2 = 4 and 2 * 3 = 6. Absolute
        // values ignore the start.
        node->setRotation(10);
        node->setScale(2);
        node->setSkewX(4);
        fx.m.runPathToNode("walk", node);
        frames(1 + 120);
        EXPECT_NEAR(node->getRotation(), relative ? 40 : 30, 1e-3f);
        EXPECT_NEAR(node->getScaleX(), relative ? 4 : 2, 1e-4f);
        EXPECT_NEAR(node->getScaleY(), relative ? 6 : 3, 1e-4f);
        EXPECT_NEAR(node->getSkewX(), relative ? 14 : 10, 1e-3f);
        EXPECT_NEAR(node->getPositionX(), 100, 1e-3f);
        // Each round needs a fresh node, since this one keeps its final rotation, scale and skew.
        node->removeFromParent();
    }
}

TEST_F(Paths, StepEventsFireAtTheStepStartWithTheOwnersSpace) {
    Effects fx;
    PathData& p = path(fx, false, false, 1);
    p.points[0].events = {{7, 0, "go", 3, 0.5f, "x"}, {0, 0, "", 0, 0, "sound/sfx_click.wav"}};
    std::vector<std::pair<int, engine::Vec2>> calls;
    std::vector<engine::Node*> owners;
    auto record = [&](int type, const std::string&, int, float, const std::string&, engine::Node*,
                      engine::Node* owner, float x, float y) {
        calls.push_back({type, {x, y}});
        owners.push_back(owner);
    };
    fx.m.eventHandlers[7] = record;
    // This replaces the default sound handler, so the event is recorded and no sound is played.
    fx.m.eventHandlers[0] = record;
    fx.emitter("g", "e", 1);
    ParticleGroup* group = ParticleGroup::create(&fx.m, "g");
    engine::Node* holder = engine::Node::create();
    // The holder is moved away from zero to tell the two spaces apart: in the parent's space the
    // group is at (40, 30), in the scene it would be at (240, 30).
    holder->setPosition(200, 0);
    scene->addChild(holder);
    holder->addChild(group);
    group->origin = {40, 30, 0};
    fx.m.runPathToNode("walk", group);
    // The first frame counts no time, yet both events must have fired by its end, in the order of
    // the list.
    frames(1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, 7);
    EXPECT_EQ(calls[0].second, engine::Vec2(40, 30));  // the group's place in its parent
    EXPECT_EQ(owners[0], group);
    EXPECT_EQ(calls[1].second, engine::Vec2(0, 0));  // sound: no place, no owner
    EXPECT_EQ(owners[1], nullptr);
}

TEST_F(Paths, EaseWrappersByType) {
    Effects fx;
    auto* move = engine::MoveBy::create(1, engine::Vec2(1, 0));
    // Without easing the same action comes back unwrapped, whereas an unknown type or a null
    // action gives null.
    EXPECT_EQ(fx.m.createEaseAction(EASE_NONE, move), move);
    auto* eased = dynamic_cast<engine::ActionEase*>(fx.m.createEaseAction(EASE_BOUNCE_OUT, move));
    ASSERT_TRUE(eased);
    EXPECT_EQ(eased->getCurve(), engine::EaseCurve::BounceOut);
    EXPECT_EQ(fx.m.createEaseAction(static_cast<EaseType>(31), move), nullptr);
    EXPECT_EQ(fx.m.createEaseAction(EASE_SINE_IN, nullptr), nullptr);
}

// 47 "&"-separated fields of a step before its events.
std::string stepFields(const std::string& kind = "1") {
    std::string s = kind + "&2.5&0.5&3";
    for (int i = 0; i < 18; ++i) s += "&" + std::to_string(i);
    s += "&1&1&4&30&0&0&0&0&0";  // rotation: relative, enabled, ease 4, values, variances
    s += "&0&1&0&2&2&1&0&0&0";   // scale: to, enabled
    s += "&2&0&0&7&8&1&1";       // skew: "2" is not 1, so not relative; disabled
    return s;
}

TEST_F(Paths, TextFormReadsStepsAndSkipsMalformedOnes) {
    PathData p;
    // The three steps present beforehand must be gone afterwards: parsing replaces the list and
    // does not append to it.
    p.points.resize(3);
    const std::string good = stepFields() + "&7#hello#12#0.25#bye";
    const std::string noEvents = stepFields(" 0x") + "&1#2#3#4#5#6#7";
    // A valid step has 47 "&" signs, 46 between its fields and one before the events. This string
    // has 46 and tooLong has 48, so both steps are dropped whole.
    const std::string tooShort = stepFields().substr(0, stepFields().rfind('&')) + "&";
    const std::string tooLong = stepFields() + "&&";
    p.parseStringToPathPointData(good + "|" + tooShort + "|" + noEvents + "|" + tooLong + "|");
    // The closing "|" adds no empty step, and the bad steps leave no gap, so noEvents ends up at
    // index 1.
    ASSERT_EQ(p.points.size(), 2u);
    const PathPointData& a = p.points[0];
    EXPECT_EQ(a.kind, 1);
    EXPECT_FLOAT_EQ(a.duration, 2.5f);
    EXPECT_FLOAT_EQ(a.durationVar, 0.5f);
    EXPECT_EQ(a.easeType, EASE_BACK_OUT);
    EXPECT_EQ(a.position, engine::Vec3(0, 1, 2));
    EXPECT_EQ(a.control2Var, engine::Vec3(15, 16, 17));
    EXPECT_TRUE(a.rotateRelative);
    EXPECT_TRUE(a.rotateEnabled);
    EXPECT_EQ(a.rotateEaseType, EASE_BOUNCE_IN);
    EXPECT_EQ(a.rotateValue, engine::Vec3(30, 0, 0));
    EXPECT_FALSE(a.scaleRelative);
    EXPECT_TRUE(a.scaleEnabled);
    // A flag is true for "1" alone; the text "2" counts as false.
    EXPECT_FALSE(a.skewRelative);
    EXPECT_FLOAT_EQ(a.skewValues[0], 7);
    EXPECT_FLOAT_EQ(a.skewValues[3], 1);
    ASSERT_EQ(a.events.size(), 1u);
    EXPECT_EQ(a.events[0].type, 7);
    EXPECT_EQ(a.events[0].text, "hello");
    EXPECT_EQ(a.events[0].intValue, 12);
    EXPECT_FLOAT_EQ(a.events[0].floatValue, 0.25f);
    EXPECT_EQ(a.events[0].text2, "bye");
    // An event in text form has five "#" pieces and none of them is a time, so the time stays 0.
    EXPECT_EQ(a.events[0].time, 0);
    const PathPointData& b = p.points[1];
    EXPECT_EQ(b.kind, 0);           // " 0x" reads as 0
    // A wrong number of event pieces drops that event but keeps its step.
    EXPECT_TRUE(b.events.empty());  // seven "#" pieces
}

}  // namespace
}  // namespace fxtest
