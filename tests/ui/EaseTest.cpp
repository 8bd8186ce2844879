/*
 * Checks the easing functions over the whole list of curves and against values worked out by hand.
 * One table of types drives both the shape test and the name test, so a curve missing from it is
 * skipped by both.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/tween/Ease.h"

namespace {

// Linear plus ten families in In, Out and InOut form, 31 in all. A new EaseType has to be added
// here by hand.
constexpr ui::EaseType ALL[] = {
    ui::EaseType::Linear,       ui::EaseType::SineIn,    ui::EaseType::SineOut,
    ui::EaseType::SineInOut,    ui::EaseType::QuadIn,    ui::EaseType::QuadOut,
    ui::EaseType::QuadInOut,    ui::EaseType::CubicIn,   ui::EaseType::CubicOut,
    ui::EaseType::CubicInOut,   ui::EaseType::QuartIn,   ui::EaseType::QuartOut,
    ui::EaseType::QuartInOut,   ui::EaseType::QuintIn,   ui::EaseType::QuintOut,
    ui::EaseType::QuintInOut,   ui::EaseType::ExpoIn,    ui::EaseType::ExpoOut,
    ui::EaseType::ExpoInOut,    ui::EaseType::CircIn,    ui::EaseType::CircOut,
    ui::EaseType::CircInOut,    ui::EaseType::ElasticIn, ui::EaseType::ElasticOut,
    ui::EaseType::ElasticInOut, ui::EaseType::BackIn,    ui::EaseType::BackOut,
    ui::EaseType::BackInOut,    ui::EaseType::BounceIn,  ui::EaseType::BounceOut,
    ui::EaseType::BounceInOut,
};

// The two samples around the middle lie 0.0002 apart, so a curve would need a slope of about 250
// to exceed the 0.05 allowed without a real jump.
TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousAtTheMiddle) {
    for (ui::EaseType type : ALL) {
        SCOPED_TRACE(ui::easeName(type));
        EXPECT_NEAR(ui::ease(type, 0), 0, 1e-5);
        EXPECT_NEAR(ui::ease(type, 1), 1, 1e-5);
        // In-out curves are stitched at 0.5; a seam shows as a jump there.
        EXPECT_NEAR(ui::ease(type, 0.4999f), ui::ease(type, 0.5001f), 0.05);
        // Out of range times are clamped.
        EXPECT_EQ(ui::ease(type, -1), ui::ease(type, 0));
        // Compared exactly: a time of 2 must give the very same float as a time of 1.
        EXPECT_EQ(ui::ease(type, 2), ui::ease(type, 1));
    }
}

// QuadOut at 0.5 is 1 - 0.5^2 = 0.75 and CubicOut 1 - 0.5^3 = 0.875. QuadInOut at 0.25 is 2 *
// 0.25^2 = 0.125, and at 0.75 its mirror, 1 - 0.125. BounceOut first touches the end value at 1 /
// 2.75.
TEST(Ease, CurvesMatchTheirClosedForms) {
    struct Case {
        ui::EaseType type;
        float t, expected;
    } cases[] = {
        {ui::EaseType::Linear, 0.25f, 0.25f},
        {ui::EaseType::QuadIn, 0.5f, 0.25f},
        {ui::EaseType::QuadOut, 0.5f, 0.75f},
        {ui::EaseType::CubicOut, 0.5f, 0.875f},
        {ui::EaseType::SineOut, 0.5f, std::sin(3.14159265f / 4)},
        {ui::EaseType::QuadInOut, 0.25f, 0.125f},
        {ui::EaseType::QuadInOut, 0.75f, 0.875f},
        {ui::EaseType::BounceOut, 1 / 2.75f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ui::easeName(c.type));
        EXPECT_NEAR(ui::ease(c.type, c.t), c.expected, 1e-4);
    }
    // Back overshoots below 0 going in and above 1 going out.
    EXPECT_LT(ui::ease(ui::EaseType::BackIn, 0.2f), 0);
    EXPECT_GT(ui::ease(ui::EaseType::BackOut, 0.8f), 1);
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
    for (ui::EaseType type : ALL) {
        ui::EaseType back = ui::EaseType::Linear;
        ASSERT_TRUE(ui::easeFromName(ui::easeName(type), &back)) << ui::easeName(type);
        EXPECT_EQ(back, type);
    }
    // Starts as a value neither lookup could mean, so the last check shows that a refused name
    // leaves out alone. "QuadOut" fails on its capital letter; packages spell such names like
    // "backOut".
    ui::EaseType out = ui::EaseType::QuadIn;
    EXPECT_FALSE(ui::easeFromName("QuadOut", &out));
    EXPECT_FALSE(ui::easeFromName("", &out));
    EXPECT_EQ(out, ui::EaseType::QuadIn);
}

}  // namespace
