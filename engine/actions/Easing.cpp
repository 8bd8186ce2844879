/*
 * Turns linear progress t into eased progress, one plain function per curve. The curves compute in
 * double and, except for linear, return through pinned(), which fixes the values at t = 0 and t =
 * 1. The in-out curves stretch t to twice its length and join two half-size pieces at 0.5.
 * curveFunction() picks a curve by its enum value for callers that hold the choice as data.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace engine {
namespace easing {

namespace {

constexpr double PI = 3.14159265358979323846;

// The bounce of the out curve, in double so the pieces meet exactly.
double bounce(double t) {
    // 7.5625 is 2.75 squared, so this piece reaches 1 at t = 1 / 2.75.
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        // Centres t on the low point of this piece. At the join t = 1 / 2.75 it becomes -0.5 /
        // 2.75, which gives 0.25 + 0.75 = 1, the value the first piece ends on.
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    // The last piece has its low point at 0.984375 and is back at 1 when t = 1.
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// Curves whose formula only meets its end points approximately are pinned there, so an
// eased action ends exactly where its inner action does.
float pinned(float t, double value) {
    // The comparisons are exact: a t just beside an end, or outside 0..1, keeps the computed
    // value.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    return static_cast<float>(value);
}

// The elastic curves take a period as well, and a function pointer carries no default argument, so
// the table needs these one-argument wrappers.
float elasticInDefault(float t) {
    return elasticIn(t);
}
float elasticInOutDefault(float t) {
    return elasticInOut(t);
}
float elasticOutDefault(float t) {
    return elasticOut(t);
}

}  // namespace

float linear(float t) {
    return t;
}

// With a positive s the value is below 0 while x is under s / (s + 1); at x = 1 the bracket is 1.
float backIn(float t) {
    double s = BACK_OVERSHOOT, x = t;
    return pinned(t, x * x * ((s + 1) * x - s));
}

float backInOut(float t) {
    double s = BACK_OVERSHOOT * 1.525, x = t * 2.0;
    if (x < 1) return pinned(t, 0.5 * x * x * ((s + 1) * x - s));
    x -= 2;
    return pinned(t, 0.5 * x * x * ((s + 1) * x + s) + 1);
}

// The mirror image, 1 - backIn(1 - t), so it passes 1 before settling there.
float backOut(float t) {
    double s = BACK_OVERSHOOT, x = t - 1.0;
    return pinned(t, x * x * ((s + 1) * x + s) + 1);
}

float bounceIn(float t) {
    return pinned(t, 1 - bounce(1 - double(t)));
}

// At t = 0.25 the first half gives 0.5 * (1 - bounce(0.5)) = 0.5 * (1 - 0.765625), about 0.117.
float bounceInOut(float t) {
    double x = t;
    if (x < 0.5) return pinned(t, 0.5 * (1 - bounce(1 - x * 2)));
    return pinned(t, 0.5 * bounce(x * 2 - 1) + 0.5);
}

float bounceOut(float t) {
    return pinned(t, bounce(t));
}

// The root needs t in -1..1; outside that range the result is NaN.
float circleIn(float t) {
    double x = t;
    return pinned(t, 1 - std::sqrt(1 - x * x));
}

float circleInOut(float t) {
    double x = t * 2.0;
    if (x < 1) return pinned(t, 0.5 * (1 - std::sqrt(1 - x * x)));
    x -= 2;
    return pinned(t, 0.5 * (std::sqrt(1 - x * x) + 1));
}

float circleOut(float t) {
    double x = t - 1.0;
    return pinned(t, std::sqrt(1 - x * x));
}

float cubicIn(float t) {
    double x = t;
    return pinned(t, x * x * x);
}

float cubicInOut(float t) {
    double x = t * 2.0;
    if (x < 1) return pinned(t, 0.5 * x * x * x);
    // Shifts the second half to -1..0. At t = 0.75, x is -0.5 and the result 0.5 * (-0.125 + 2) =
    // 0.9375.
    x -= 2;
    return pinned(t, 0.5 * (x * x * x + 2));
}

float cubicOut(float t) {
    double x = t - 1.0;
    return pinned(t, x * x * x + 1);
}

// The quarter-period shift s makes the sine -1 at t = 1, so the wave ends on 1. At t = 0 up to
// 2^-10 can remain, which pinned() removes. The period is a divisor and must not be 0.
float elasticIn(float t, float period) {
    double p = period, s = p / 4, x = t - 1.0;
    return pinned(t, -std::pow(2.0, 10 * x) * std::sin((x - s) * 2 * PI / p));
}

float elasticInOut(float t, float period) {
    double p = period, s = p / 4, x = t * 2.0 - 1;
    if (x < 0) return pinned(t, -0.5 * std::pow(2.0, 10 * x) * std::sin((x - s) * 2 * PI / p));
    return pinned(t, 0.5 * std::pow(2.0, -10 * x) * std::sin((x - s) * 2 * PI / p) + 1);
}

float elasticOut(float t, float period) {
    double p = period, s = p / 4, x = t;
    return pinned(t, std::pow(2.0, -10 * x) * std::sin((x - s) * 2 * PI / p) + 1);
}

// The formula alone gives 2^-10 at t = 0, not 0.
float exponentialIn(float t) {
    return pinned(t, std::pow(2.0, 10 * (double(t) - 1)));
}

float exponentialInOut(float t) {
    double x = t * 2.0;
    if (x < 1) return pinned(t, 0.5 * std::pow(2.0, 10 * (x - 1)));
    return pinned(t, 0.5 * (2 - std::pow(2.0, -10 * (x - 1))));
}

float exponentialOut(float t) {
    return pinned(t, 1 - std::pow(2.0, -10 * double(t)));
}

float quadraticIn(float t) {
    double x = t;
    return pinned(t, x * x);
}

float quadraticInOut(float t) {
    double x = t * 2.0;
    if (x < 1) return pinned(t, 0.5 * x * x);
    // Shifts by 1, not 2 as in the other power curves, because the formula below has the x - 2 in
    // it: t = 0.75 gives x = 0.5 and -0.5 * (-0.75 - 1) = 0.875.
    x -= 1;
    return pinned(t, -0.5 * (x * (x - 2) - 1));
}

float quadraticOut(float t) {
    double x = t;
    return pinned(t, -x * (x - 2));
}

float quarticIn(float t) {
    double x = t;
    return pinned(t, x * x * x * x);
}

float quarticInOut(float t) {
    double x = t * 2.0;
    if (x < 1) return pinned(t, 0.5 * x * x * x * x);
    x -= 2;
    // An even power loses the sign of x, so the minus sign in front makes this half rise.
    return pinned(t, -0.5 * (x * x * x * x - 2));
}

float quarticOut(float t) {
    double x = t - 1.0;
    return pinned(t, 1 - x * x * x * x);
}

float quinticIn(float t) {
    double x = t;
    return pinned(t, x * x * x * x * x);
}

float quinticInOut(float t) {
    double x = t * 2.0;
    if (x < 1) return pinned(t, 0.5 * x * x * x * x * x);
    x -= 2;
    return pinned(t, 0.5 * (x * x * x * x * x + 2));
}

float quinticOut(float t) {
    double x = t - 1.0;
    return pinned(t, x * x * x * x * x + 1);
}

float sineIn(float t) {
    return pinned(t, 1 - std::cos(double(t) * PI / 2));
}

float sineInOut(float t) {
    return pinned(t, 0.5 * (1 - std::cos(double(t) * PI)));
}

float sineOut(float t) {
    return pinned(t, std::sin(double(t) * PI / 2));
}

CurveFunction curveFunction(EaseCurve curve) {
    // Indexed by the enum's value, so the rows must stay in the order of EaseCurve.
    static constexpr CurveFunction table[EASE_CURVE_COUNT] = {
        linear,
        backIn,
        backInOut,
        backOut,
        bounceIn,
        bounceInOut,
        bounceOut,
        circleIn,
        circleInOut,
        circleOut,
        cubicIn,
        cubicInOut,
        cubicOut,
        elasticInDefault,
        elasticInOutDefault,
        elasticOutDefault,
        exponentialIn,
        exponentialInOut,
        exponentialOut,
        quadraticIn,
        quadraticInOut,
        quadraticOut,
        quarticIn,
        quarticInOut,
        quarticOut,
        quinticIn,
        quinticInOut,
        quinticOut,
        sineIn,
        sineInOut,
        sineOut,
    };
    int index = static_cast<int>(curve);
    // A value outside the table, such as one cast from a bad number, eases linearly.
    if (index < 0 || index >= EASE_CURVE_COUNT) return linear;
    return table[index];
}

}  // namespace easing
}  // namespace engine
