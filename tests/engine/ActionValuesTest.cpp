// What each timed and instant action does to its node: values at the end and midway, the 2D
// forms leaving z alone, relative moves adding up, reverse and clone.
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"

namespace {

using actiontest::FRAME;
using engine::Vec2;
using engine::Vec3;

// Builds on the shared fixture, so each test starts with a reset director and an empty running
// scene.
class ActionValuesTest : public actiontest::ActionTest {
  protected:
    // Runs `action` on `node` for the frames that take it to elapsed `seconds`.
    void runFor(engine::Node* node, engine::Action* action, float seconds) {
        node->runAction(action);
        // The first step counts no time, hence the extra frame. Adding 0.5 rounds to the nearest
        // frame: 0.3 s is about 18 frames, and a float quotient just below 18 must not be cut to
        // 17, so 19 frames run.
        frames(1 + static_cast<int>(seconds / FRAME + 0.5f));
    }
};

TEST_F(ActionValuesTest, MoveToLandsExactlyAndMoveByIsRelative) {
    engine::Node* node = addNode();
    node->setPosition(0.1f, 0.2f);
    runFor(node, engine::MoveTo::create(0.3f, Vec2(0.3f, 0.7f)), 0.3f);
    // Compared exactly: the last step has to leave the given end point, not a start plus a scaled
    // difference that may be off by a rounding.
    EXPECT_EQ(node->getPosition(), Vec2(0.3f, 0.7f));
    // Only half of the 0.5 s move is run, so half of (-10, 20) is added to where the first move
    // ended.
    runFor(node, engine::MoveBy::create(0.5f, Vec2(-10, 20)), 0.25f);
    EXPECT_NEAR(node->getPositionX(), 0.3f - 5, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 0.7f + 10, 1e-4);
}

TEST_F(ActionValuesTest, TwoDimensionalFormsLeaveZAndThreeDimensionalFormsMoveIt) {
    engine::Node* node = addNode();
    node->setPositionZ(5);
    node->setScaleZ(3);
    node->setRotation3D(Vec3(10, 20, 30));
    auto* flat =
        engine::Spawn::create(engine::MoveBy::create(0.5f, Vec2(10, 10)),
                              engine::ScaleTo::create(0.5f, 2), engine::RotateBy::create(0.5f, 90));
    runFor(node, flat, 0.5f);
    EXPECT_EQ(node->getPositionZ(), 5);
    EXPECT_EQ(node->getScaleZ(), 3);
    // Only the z angle turns in the 2D form: 30 + 90 = 120.
    EXPECT_EQ(node->getRotation3D(), Vec3(10, 20, 120));
    auto* deep = engine::Spawn::create(engine::MoveBy::create(0.5f, Vec3(1, 2, 3)),
                                       engine::ScaleBy::create(0.5f, 2, 3, 4),
                                       engine::RotateBy::create(0.5f, Vec3(1, 2, 3)));
    // The second group starts from what the first left: position (10, 10, 5) + (1, 2, 3), scale
    // (2, 2, 3) times (2, 3, 4), and rotation (10, 20, 120) + (1, 2, 3).
    runFor(node, deep, 0.5f);
    EXPECT_EQ(node->getPosition3D(), Vec3(11, 12, 8));
    EXPECT_EQ(node->getScaleX(), 4);
    EXPECT_EQ(node->getScaleY(), 6);
    EXPECT_EQ(node->getScaleZ(), 12);
    EXPECT_EQ(node->getRotation3D(), Vec3(11, 22, 123));
}

TEST_F(ActionValuesTest, RelativeMovesRunningTogetherAddUp) {
    engine::Node* node = addNode();
    node->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    node->runAction(engine::MoveBy::create(1, Vec2(0, 60)));
    // 31 frames count 0.5 s, so both moves are halfway and the node stands at (30, 30).
    frames(31);
    // The shift puts the node at (130, 30), and the remaining halves bring it to (160, 60). A move
    // that wrote its own start plus progress would wipe out both the shift and the other move.
    node->setPosition(node->getPosition() + Vec2(100, 0));  // the game moves it meanwhile
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 160, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 60, 1e-3);
}

TEST_F(ActionValuesTest, RotateToTakesTheShortWayAndEndsOnTheAngle) {
    struct Case {
        float from, to, midway;
    };
    // The turn is the difference brought within half a circle. From 350 to 10 it is +20, so midway
    // is 360; from 10 to 350 it is -20, so midway is 0. A start of 720 counts as 0, which puts
    // midway to 90 at 45.
    const Case cases[] = {
        {350, 10, 360}, {10, 350, 0}, {0, 180, 90}, {720, 90, 45}, {-170, 170, -180},
    };
    for (const Case& c : cases) {
        engine::Node* node = addNode();
        node->setRotation(c.from);
        runFor(node, engine::RotateTo::create(1, c.to), 0.5f);
        // Midway is half the short turn from the start, up to whole turns.
        float off = std::fmod(node->getRotation() - c.midway, 360.0f);
        // The remainder may come out close to 0 or close to a full circle, and both mean the same
        // direction: 359.9999 is 0.0001 away. Taking the smaller distance accepts either.
        EXPECT_NEAR(std::min(std::fabs(off), 360 - std::fabs(off)), 0, 1e-3)
            << c.from << " -> " << c.to;
        frames(30);
        // The end must be the very number asked for, not an equivalent angle: 350 to 10 ends on 10
        // and not on 370.
        EXPECT_EQ(node->getRotation(), c.to) << c.from << " -> " << c.to;
    }
}

TEST_F(ActionValuesTest, RotateTo3DTurnsEveryAxis) {
    engine::Node* node = addNode();
    node->setRotation3D(Vec3(0, 350, 100));
    // The axes cover different ground: x turns 90, y goes 20 across the full circle, and z is
    // already on its angle and must stay there.
    runFor(node, engine::RotateTo::create(0.5f, Vec3(90, 10, 100)), 0.5f);
    EXPECT_EQ(node->getRotation3D(), Vec3(90, 10, 100));
}

TEST_F(ActionValuesTest, ScaleAndSkew) {
    engine::Node* node = addNode();
    node->setScale(2, 4);
    runFor(node, engine::ScaleBy::create(1, 0.5f), 0.5f);
    EXPECT_NEAR(node->getScaleX(), 1.5f, 1e-5);  // halfway from 2 to 1
    EXPECT_NEAR(node->getScaleY(), 3.0f, 1e-5);
    frames(30);
    EXPECT_EQ(node->getScaleX(), 1);
    EXPECT_EQ(node->getScaleY(), 2);
    // SkewTo sets the angles and SkewBy then adds to them: 30 + 5 and -10 + 5.
    runFor(node, engine::SkewTo::create(0.5f, 30, -10), 0.5f);
    EXPECT_EQ(node->getSkewX(), 30);
    EXPECT_EQ(node->getSkewY(), -10);
    runFor(node, engine::SkewBy::create(0.5f, 5, 5), 0.5f);
    EXPECT_NEAR(node->getSkewX(), 35, 1e-4);
    EXPECT_NEAR(node->getSkewY(), -5, 1e-4);
}

TEST_F(ActionValuesTest, BezierFollowsTheCubicCurve) {
    engine::Node* node = addNode();
    node->setPosition(10, 10);
    // The end point comes first, followed by the two control points. For x at half time that gives
    // 3/8 * 0 + 3/8 * 100 + 1/8 * 100 = 50 on top of the start.
    engine::BezierConfig curve{Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)};
    runFor(node, engine::BezierBy::create(1, curve), 0.5f);
    // B(1/2) = 3/8 c1 + 3/8 c2 + 1/8 end.
    EXPECT_NEAR(node->getPositionX(), 10 + 37.5 + 12.5, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10 + 37.5 + 37.5, 1e-3);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 110, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3);
    // The same curve in the parent's space ends on its end point wherever the node starts.
    engine::BezierConfig absolute{Vec2(300, 300), Vec2(200, 0), Vec2(300, 100)};
    // The node starts this curve at (110, 10), yet it has to end on (300, 300), the first point,
    // without its start being added.
    runFor(node, engine::BezierTo::create(1, absolute), 1);
    EXPECT_NEAR(node->getPositionX(), 300, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 300, 1e-3);
}

TEST_F(ActionValuesTest, FadeAndTintRoundAndStayInRange) {
    engine::Node* node = addNode();
    runFor(node, engine::FadeOut::create(1), 0.5f);
    EXPECT_EQ(node->getOpacity(), 128);  // 127.5 rounds up
    frames(30);
    EXPECT_EQ(node->getOpacity(), 0);
    node->setOpacity(200);
    // An overshooting ease would pass 255; the opacity stops there instead of wrapping.
    runFor(node, engine::EaseBackOut::create(engine::FadeTo::create(1, 255)), 0.5f);
    // Back-out easing is already past 1 at half time, about 1.09, so the plain result would be
    // near 200 + 55 * 1.09 = 260, more than a byte holds.
    EXPECT_EQ(node->getOpacity(), 255);
    frames(30);
    EXPECT_EQ(node->getOpacity(), 255);
    runFor(node, engine::TintTo::create(1, engine::Color3B(0, 100, 255)), 0.5f);
    // Halfway from white: red 127.5 and green 177.5 both round up, and blue has no way to go.
    EXPECT_EQ(node->getColor(), engine::Color3B(128, 178, 255));
}

TEST_F(ActionValuesTest, InstantActions) {
    engine::Node* node = addNode();
    engine::Node* seen = nullptr;
    node->runAction(
        engine::Sequence::create(engine::Hide::create(), engine::Place::create(Vec2(7, 8)),
                                 engine::CallFuncN::create([&](engine::Node* n) { seen = n; })));
    // One frame is enough for the whole sequence, because none of its parts takes time.
    frame();
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    EXPECT_EQ(seen, node);
    node->runAction(engine::ToggleVisibility::create());
    frame();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionValuesTest, ReverseUndoesAndCloneRunsElsewhere) {
    engine::Node* node = addNode();
    node->setPosition(5, 5);
    auto* there = engine::Sequence::create(engine::MoveBy::create(0.5f, Vec2(30, 0)),
                                           engine::RotateBy::create(0.5f, 45),
                                           engine::ScaleBy::create(0.5f, 2));
    // Each part is reversed and the order is turned round: scale by 1/2, rotate by -45, then move
    // by (-30, 0).
    engine::Sequence* back = there->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 1.5f);
    engine::Node* twin = addNode();
    // The twin needs its own copy because both nodes run the sequence at once and an action holds
    // a single target. It finishes after 1.5 s and keeps its end values while the other node goes
    // back.
    twin->runAction(there->clone());
    runFor(node, engine::Sequence::create(there, back), 3);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4);
    EXPECT_NEAR(node->getRotation(), 0, 1e-4);
    EXPECT_NEAR(node->getScale(), 1, 1e-5);
    EXPECT_NEAR(twin->getPositionX(), 30, 1e-4);
    EXPECT_NEAR(twin->getRotation(), 45, 1e-4);
    EXPECT_NEAR(twin->getScale(), 2, 1e-5);
    // No reverse when a part has none.
    EXPECT_EQ(engine::Sequence::create(engine::MoveTo::create(1, Vec2()))->reverse(), nullptr);
    // A factor of 0 has no inverse that could bring the old scale back.
    EXPECT_EQ(engine::ScaleBy::create(1, 0)->reverse(), nullptr);
}

TEST_F(ActionValuesTest, CompositesRefuseNullParts) {
    engine::FiniteTimeAction* none = nullptr;
    // A null part makes the whole creation fail, even next to a valid part, so callers get null
    // instead of a composite with a hole in it.
    EXPECT_EQ(engine::Sequence::create({engine::DelayTime::create(1), none}), nullptr);
    EXPECT_EQ(engine::Spawn::create({none}), nullptr);
    EXPECT_EQ(engine::Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(engine::RepeatForever::create(nullptr), nullptr);
    // An empty sequence is a valid action that ends in its first step.
    engine::Node* node = addNode();
    // The vector type is written out because empty braces alone would not say what kind of list is
    // meant.
    node->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{}));
    frame();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
