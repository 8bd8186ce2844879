// The easing curves against values worked out by hand, their end points, the identities that
// tie the in, out and in-out forms together, and the ease actions built on them.
#include <gtest/gtest.h>

#include <cmath>

#include "ActionTestSupport.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/Easing.h"
#include "engine/base/AutoreleasePool.h"

namespace {

using engine::EaseCurve;
namespace easing = engine::easing;

// The curves in the order of their numbers, each with its function.
struct NamedCurve {
    // Must equal the entry's index in CURVES, which the numbering test checks.
    EaseCurve curve;
    float (*function)(float);
    const char* name;
};

// A function pointer carries no default arguments. The wrapper makes the call with the period left
// out and has the one-argument type that the tables store.
float elasticInDefault(float t) {
    return easing::elasticIn(t);
}
float elasticInOutDefault(float t) {
    return easing::elasticInOut(t);
}
float elasticOutDefault(float t) {
    return easing::elasticOut(t);
}

// Linear followed by ten families of three gives 31 entries, numbered 0 to 30. A new curve must be
// inserted here at the position of its enum value, or the numbering test fails on it and on the
// entries after it.
const NamedCurve CURVES[] = {
    {EaseCurve::Linear, easing::linear, "linear"},
    {EaseCurve::BackIn, easing::backIn, "backIn"},
    {EaseCurve::BackInOut, easing::backInOut, "backInOut"},
    {EaseCurve::BackOut, easing::backOut, "backOut"},
    {EaseCurve::BounceIn, easing::bounceIn, "bounceIn"},
    {EaseCurve::BounceInOut, easing::bounceInOut, "bounceInOut"},
    {EaseCurve::BounceOut, easing::bounceOut, "bounceOut"},
    {EaseCurve::CircleIn, easing::circleIn, "circleIn"},
    {EaseCurve::CircleInOut, easing::circleInOut, "circleInOut"},
    {EaseCurve::CircleOut, easing::circleOut, "circleOut"},
    {EaseCurve::CubicIn, easing::cubicIn, "cubicIn"},
    {EaseCurve::CubicInOut, easing::cubicInOut, "cubicInOut"},
    {EaseCurve::CubicOut, easing::cubicOut, "cubicOut"},
    {EaseCurve::ElasticIn, elasticInDefault, "elasticIn"},
    {EaseCurve::ElasticInOut, elasticInOutDefault, "elasticInOut"},
    {EaseCurve::ElasticOut, elasticOutDefault, "elasticOut"},
    {EaseCurve::ExponentialIn, easing::exponentialIn, "exponentialIn"},
    {EaseCurve::ExponentialInOut, easing::exponentialInOut, "exponentialInOut"},
    {EaseCurve::ExponentialOut, easing::exponentialOut, "exponentialOut"},
    {EaseCurve::QuadraticIn, easing::quadraticIn, "quadraticIn"},
    {EaseCurve::QuadraticInOut, easing::quadraticInOut, "quadraticInOut"},
    {EaseCurve::QuadraticOut, easing::quadraticOut, "quadraticOut"},
    {EaseCurve::QuarticIn, easing::quarticIn, "quarticIn"},
    {EaseCurve::QuarticInOut, easing::quarticInOut, "quarticInOut"},
    {EaseCurve::QuarticOut, easing::quarticOut, "quarticOut"},
    {EaseCurve::QuinticIn, easing::quinticIn, "quinticIn"},
    {EaseCurve::QuinticInOut, easing::quinticInOut, "quinticInOut"},
    {EaseCurve::QuinticOut, easing::quinticOut, "quinticOut"},
    {EaseCurve::SineIn, easing::sineIn, "sineIn"},
    {EaseCurve::SineInOut, easing::sineInOut, "sineInOut"},
    {EaseCurve::SineOut, easing::sineOut, "sineOut"},
};

TEST(EasingTest, CurvesAreNumberedByFamilyThenInInOutOut) {
    // Compared first, so that a curve added to the enum but not to the table stops the test here
    // instead of going untested.
    ASSERT_EQ(std::size(CURVES), static_cast<size_t>(engine::EASE_CURVE_COUNT));
    for (size_t i = 0; i < std::size(CURVES); ++i) {
        const NamedCurve& c = CURVES[i];
        EXPECT_EQ(static_cast<int>(c.curve), static_cast<int>(i)) << c.name;
        // One point would not be enough: at 0.5 linear and the in-out curves all give 0.5, so a
        // mix-up among them would show only at the other three.
        for (float t : {0.1f, 0.37f, 0.5f, 0.81f}) {
            // Compared without tolerance, since apply should pass t to the very same function and
            // give the same bits.
            EXPECT_EQ(easing::apply(c.curve, t), c.function(t)) << c.name << " at " << t;
        }
    }
}

// The ends must be exact, because an eased action has to start and finish precisely at its end
// values. The plain formulas do not ensure this: 2^(10(t - 1)), the exponential in curve, gives
// 1/1024 at t = 0 and not 0.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (const NamedCurve& c : CURVES) {
        EXPECT_EQ(c.function(0.0f), 0.0f) << c.name;
        EXPECT_EQ(c.function(1.0f), 1.0f) << c.name;
    }
}

// Values worked out by hand from the textbook definitions.
struct Sample {
    const char* name;
    float (*function)(float);
    float t;
    // Kept as a double so the expected value adds no float rounding of its own to the comparison.
    double expected;
};

const double S = 1.70158;           // back overshoot
// About 2.59491. This larger overshoot is why the in-out form of back is not simply its two halves
// joined.
const double S2 = 1.70158 * 1.525;  // back overshoot of the in-out form

const Sample SAMPLES[] = {
    {"quadraticIn", easing::quadraticIn, 0.5f, 0.25},
    {"quadraticOut", easing::quadraticOut, 0.5f, 0.75},
    {"quadraticInOut", easing::quadraticInOut, 0.25f, 0.125},
    {"quadraticInOut", easing::quadraticInOut, 0.75f, 0.875},
    {"cubicIn", easing::cubicIn, 0.5f, 0.125},
    {"cubicOut", easing::cubicOut, 0.5f, 0.875},
    {"cubicInOut", easing::cubicInOut, 0.25f, 0.0625},
    {"cubicInOut", easing::cubicInOut, 0.75f, 0.9375},
    {"quarticIn", easing::quarticIn, 0.5f, 0.0625},
    {"quarticOut", easing::quarticOut, 0.5f, 0.9375},
    {"quarticInOut", easing::quarticInOut, 0.25f, 0.03125},
    {"quarticInOut", easing::quarticInOut, 0.75f, 0.96875},
    {"quinticIn", easing::quinticIn, 0.5f, 0.03125},
    {"quinticOut", easing::quinticOut, 0.5f, 0.96875},
    {"quinticInOut", easing::quinticInOut, 0.25f, 0.015625},
    {"quinticInOut", easing::quinticInOut, 0.75f, 0.984375},
    {"sineIn", easing::sineIn, 0.5f, 1 - std::sqrt(0.5)},
    {"sineOut", easing::sineOut, 0.5f, std::sqrt(0.5)},
    {"sineInOut", easing::sineInOut, 0.25f, 0.5 * (1 - std::sqrt(0.5))},
    {"sineInOut", easing::sineInOut, 0.5f, 0.5},
    {"exponentialIn", easing::exponentialIn, 0.5f, 1.0 / 32},
    {"exponentialOut", easing::exponentialOut, 0.5f, 1 - 1.0 / 32},
    {"exponentialInOut", easing::exponentialInOut, 0.25f, 1.0 / 64},
    {"exponentialInOut", easing::exponentialInOut, 0.75f, 1 - 1.0 / 64},
    {"circleIn", easing::circleIn, 0.5f, 1 - std::sqrt(0.75)},
    {"circleOut", easing::circleOut, 0.5f, std::sqrt(0.75)},
    {"circleInOut", easing::circleInOut, 0.25f, 0.5 * (1 - std::sqrt(0.75))},
    {"circleInOut", easing::circleInOut, 0.75f, 0.5 * (1 + std::sqrt(0.75))},
    {"backIn", easing::backIn, 0.5f, 0.25 * ((S + 1) * 0.5 - S)},
    {"backOut", easing::backOut, 0.5f, 1 - 0.25 * ((S + 1) * 0.5 - S)},
    {"backInOut", easing::backInOut, 0.25f, 0.5 * 0.25 * ((S2 + 1) * 0.5 - S2)},
    {"bounceOut", easing::bounceOut, 0.2f, 7.5625 * 0.04},
    {"bounceOut", easing::bounceOut, 0.5f, 0.765625},
    {"bounceOut", easing::bounceOut, 0.8f, 7.5625 * std::pow(0.8 - 2.25 / 2.75, 2) + 0.9375},
    {"bounceOut", easing::bounceOut, 0.95f, 7.5625 * std::pow(0.95 - 2.625 / 2.75, 2) + 0.984375},
    {"bounceIn", easing::bounceIn, 0.5f, 0.234375},
    {"bounceInOut", easing::bounceInOut, 0.25f, 0.1171875},
    {"bounceInOut", easing::bounceInOut, 0.75f, 0.8828125},
    // Period 0.3: at t = 0.5 the sine's phase is 5 pi / 6 (out) or -23 pi / 6 (in).
    {"elasticOut", elasticOutDefault, 0.5f, 1 + 0.5 / 32},
    {"elasticIn", elasticInDefault, 0.5f, -0.5 / 32},
    {"elasticInOut", elasticInOutDefault, 0.25f, -0.25 / 32},
    {"elasticInOut", elasticInOutDefault, 0.75f, 1 + 0.25 / 32},
};

TEST(EasingTest, MidValuesMatchTheTextbookCurves) {
    for (const Sample& s : SAMPLES) {
        // The functions work in float, whose steps just below 1 are about 6e-8, so 1e-6 leaves
        // room for several rounded operations but not for a wrong constant.
        EXPECT_NEAR(s.function(s.t), s.expected, 1e-6) << s.name << " at " << s.t;
    }
}

TEST(EasingTest, ElasticPeriodChangesTheOscillation) {
    // Period 0.4 at t = 0.5: 2^-5 * sin((0.5 - 0.1) * 2 pi / 0.4) + 1 = 1 + 2^-5 * sin(2 pi) = 1.
    EXPECT_NEAR(easing::elasticOut(0.5f, 0.4f), 1.0, 1e-6);
    // The default period is 0.3 and the shift a quarter of it, 0.075: (0.5 - 0.075) * 2 pi / 0.3
    // is 5 pi / 6 after a full turn is taken off, its sine is 0.5, and 2^-5 * 0.5 is the 0.5 / 32
    // added to 1.
    EXPECT_NEAR(easing::elasticOut(0.5f), 1 + 0.5 / 32, 1e-6);
}

// For every family: out(t) = 1 - in(1 - t), and (except back, whose in-out form overshoots
// more) in-out is the in curve squeezed into the first half and the out curve into the second.
struct Family {
    const char* name;
    float (*in)(float);
    float (*inOut)(float);
    float (*out)(float);
    // False for back alone. At 0.25 its in-out form gives about -0.0997, while half of backIn(0.5)
    // is about -0.0438.
    bool inOutIsHalves;
};

// Linear is left out because it has no in and out forms to compare.
const Family FAMILIES[] = {
    {"back", easing::backIn, easing::backInOut, easing::backOut, false},
    {"bounce", easing::bounceIn, easing::bounceInOut, easing::bounceOut, true},
    {"circle", easing::circleIn, easing::circleInOut, easing::circleOut, true},
    {"cubic", easing::cubicIn, easing::cubicInOut, easing::cubicOut, true},
    {"elastic", elasticInDefault, elasticInOutDefault, elasticOutDefault, true},
    {"exponential", easing::exponentialIn, easing::exponentialInOut, easing::exponentialOut, true},
    {"quadratic", easing::quadraticIn, easing::quadraticInOut, easing::quadraticOut, true},
    {"quartic", easing::quarticIn, easing::quarticInOut, easing::quarticOut, true},
    {"quintic", easing::quinticIn, easing::quinticInOut, easing::quinticOut, true},
    {"sine", easing::sineIn, easing::sineInOut, easing::sineOut, true},
};

TEST(EasingTest, OutIsInPlayedBackwardsAndInOutIsBothHalves) {
    for (const Family& f : FAMILIES) {
        // Runs through t = 0.025 to 0.975. The two ends are left to the test that compares them
        // exactly.
        for (int i = 1; i < 40; ++i) {
            float t = i / 40.0f;
            // The tolerance is twice that of the sample test, since both sides are now float
            // results with their own rounding, and 1 - t is rounded as well.
            EXPECT_NEAR(f.out(t), 1 - f.in(1 - t), 2e-6) << f.name << " at " << t;
            // An in-out curve is symmetric about the point (0.5, 0.5). This holds for back too, so
            // it is checked before that family is skipped.
            EXPECT_NEAR(f.inOut(t), 1 - f.inOut(1 - t), 2e-6) << f.name << " in-out at " << t;
            if (!f.inOutIsHalves) continue;
            // Quadratic as an example: at t = 0.25 this is in(0.5) / 2 = 0.125, at t = 0.75 it is
            // 0.5 + out(0.5) / 2 = 0.5 + 0.375 = 0.875.
            float expected = t < 0.5f ? f.in(2 * t) / 2 : 0.5f + f.out(2 * t - 1) / 2;
            EXPECT_NEAR(f.inOut(t), expected, 2e-6) << f.name << " in-out at " << t;
        }
    }
}

// Works in both directions: the six back and elastic curves must leave the range somewhere, and
// the other curves must stay within it at all 1001 points.
TEST(EasingTest, OnlyBackAndElasticLeaveTheUnitRange) {
    for (const NamedCurve& c : CURVES) {
        bool overshoots = false;
        for (int i = 0; i <= 1000; ++i) {
            float v = c.function(i / 1000.0f);
            // The small margin keeps a rounding error at 0 or 1 from counting as an overshoot.
            if (v < -1e-6f || v > 1 + 1e-6f) overshoots = true;
        }
        std::string name = c.name;
        // rfind with position 0 tests whether the name starts with the word. The result therefore
        // depends on the name strings in CURVES, and renaming an entry there can change what is
        // expected of it.
        bool expected = name.rfind("back", 0) == 0 || name.rfind("elastic", 0) == 0;
        EXPECT_EQ(overshoots, expected) << name;
    }
}

// In and out change places, while linear and the in-out curves are their own reverse, being
// symmetric already.
TEST(EasingTest, ReverseCurveSwapsInAndOut) {
    EXPECT_EQ(engine::reverseCurve(EaseCurve::Linear), EaseCurve::Linear);
    EXPECT_EQ(engine::reverseCurve(EaseCurve::BackIn), EaseCurve::BackOut);
    EXPECT_EQ(engine::reverseCurve(EaseCurve::SineOut), EaseCurve::SineIn);
    EXPECT_EQ(engine::reverseCurve(EaseCurve::ElasticInOut), EaseCurve::ElasticInOut);
    for (const NamedCurve& c : CURVES) {
        EaseCurve r = engine::reverseCurve(c.curve);
        // The reverse curve is the original played backwards: r(t) = 1 - f(1 - t).
        for (float t : {0.2f, 0.5f, 0.7f}) {
            // For backIn the reverse is backOut, so at t = 0.2 this compares backOut(0.2) with 1 -
            // backIn(0.8).
            EXPECT_NEAR(easing::apply(r, t), 1 - c.function(1 - t), 2e-6) << c.name;
        }
    }
}

// --- Ease actions ---------------------------------------------------------------------------

// Drains the autorelease pool after each test, so the actions made here die with it.
class EaseActionTest : public ::testing::Test {
  protected:
    // Runs after the test body has returned, when the local Record objects are already gone. The
    // actions released here must not write to their record while being destroyed.
    void TearDown() override { engine::AutoreleasePool::current().clear(); }
};

TEST_F(EaseActionTest, EveryCurveWrapsItsInnerActionWithItsFunction) {
    for (const NamedCurve& c : CURVES) {
        // A fresh record per curve, so the four times counted below belong to this curve only.
        actiontest::Record record;
        engine::ActionEase* ease =
            engine::ActionEase::create(c.curve, actiontest::RecordingAction::create(2, &record));
        ASSERT_NE(ease, nullptr) << c.name;
        EXPECT_EQ(ease->getCurve(), c.curve);
        // The ease adds no time of its own: it reports the 2 seconds of the action it wraps.
        EXPECT_FLOAT_EQ(ease->getDuration(), 2);
        // update is called directly with a fraction of the duration, so neither a target nor a
        // running scene is needed. The inner action records the eased time it is given.
        for (float t : {0.0f, 0.3f, 0.6f, 1.0f}) ease->update(t);
        ASSERT_EQ(record.times.size(), 4u);
        EXPECT_EQ(record.times[0], 0.0f) << c.name;
        // Exact equality again: the ease must pass on the function's own result without further
        // arithmetic.
        EXPECT_EQ(record.times[1], c.function(0.3f)) << c.name;
        EXPECT_EQ(record.times[2], c.function(0.6f)) << c.name;
        EXPECT_EQ(record.times[3], 1.0f) << c.name;
    }
}

TEST_F(EaseActionTest, RuntimeCreationGivesTheNamedClass) {
    actiontest::Record record;
    auto* inner = actiontest::RecordingAction::create(1, &record);
    // The curve is an ordinary argument here, known only at run time, yet the object returned must
    // be of the class that belongs to it.
    engine::ActionEase* ease = engine::ActionEase::create(EaseCurve::BounceOut, inner);
    EXPECT_NE(dynamic_cast<engine::EaseBounceOut*>(ease), nullptr);
    // Rules out that the cast above succeeded through a class shared by the bounce eases.
    EXPECT_EQ(dynamic_cast<engine::EaseBounceIn*>(ease), nullptr);
    // The clone must keep the concrete class. A copy made as a plain ActionEase would fail this
    // cast.
    EXPECT_NE(dynamic_cast<engine::EaseBounceOut*>(ease->clone()), nullptr);
    EXPECT_EQ(engine::EaseSineInOut::create(inner)->getCurve(), EaseCurve::SineInOut);
}

TEST_F(EaseActionTest, NullInnerOrUnknownCurveGivesNoAction) {
    actiontest::Record record;
    EXPECT_EQ(engine::EaseBackIn::create(nullptr), nullptr);
    EXPECT_EQ(engine::ActionEase::create(EaseCurve::SineIn, nullptr), nullptr);
    auto* inner = actiontest::RecordingAction::create(1, &record);
    // 31 is one past the last curve, SineOut with number 30, and -1 lies just below the first, so
    // both ends of the range check are tried. The inner action is a real one here, which leaves
    // the curve as the only reason to refuse.
    EXPECT_EQ(engine::ActionEase::create(static_cast<EaseCurve>(31), inner), nullptr);
    EXPECT_EQ(engine::ActionEase::create(static_cast<EaseCurve>(-1), inner), nullptr);
}

}  // namespace
