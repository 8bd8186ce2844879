// Easing curves: pure functions that map normalised time t in [0, 1] to eased time, with
// f(0) = 0 and f(1) = 1. Back and elastic curves leave [0, 1] on the way (overshoot).
// The ease actions (ActionEase.h) apply them to an inner action.
#pragma once

#include <cstddef>

namespace engine {

// Every curve the ease actions know, by family (back, bounce, circle, cubic, elastic,
// exponential, quadratic, quartic, quintic, sine), each as in, in-out, out.
enum class EaseCurve : int {
    Linear,
    BackIn,
    BackInOut,
    BackOut,
    BounceIn,
    BounceInOut,
    BounceOut,
    CircleIn,
    CircleInOut,
    CircleOut,
    CubicIn,
    CubicInOut,
    CubicOut,
    ElasticIn,
    ElasticInOut,
    ElasticOut,
    ExponentialIn,
    ExponentialInOut,
    ExponentialOut,
    QuadraticIn,
    QuadraticInOut,
    QuadraticOut,
    QuarticIn,
    QuarticInOut,
    QuarticOut,
    QuinticIn,
    QuinticInOut,
    QuinticOut,
    SineIn,
    SineInOut,
    SineOut,
};

// Number of curves; EaseCurve values run from 0 to EASE_CURVE_COUNT - 1.
inline constexpr int EASE_CURVE_COUNT = static_cast<int>(EaseCurve::SineOut) + 1;

// The curve played backwards in time: in <-> out; in-out and linear are their own reverse.
constexpr EaseCurve reverseCurve(EaseCurve curve) {
    int c = static_cast<int>(curve);
    if (curve == EaseCurve::Linear) return curve;
    int family = (c - 1) / 3, kind = (c - 1) % 3;  // kind: 0 in, 1 in-out, 2 out
    return static_cast<EaseCurve>(1 + family * 3 + (2 - kind));
}

namespace easing {

// The period the elastic ease actions use.
inline constexpr float DEFAULT_ELASTIC_PERIOD = 0.3f;
// The overshoot of the back curves.
inline constexpr float BACK_OVERSHOOT = 1.70158f;

float linear(float t);
float backIn(float t);
float backInOut(float t);
float backOut(float t);
float bounceIn(float t);
float bounceInOut(float t);
float bounceOut(float t);
float circleIn(float t);
float circleInOut(float t);
float circleOut(float t);
float cubicIn(float t);
float cubicInOut(float t);
float cubicOut(float t);
float elasticIn(float t, float period = DEFAULT_ELASTIC_PERIOD);
float elasticInOut(float t, float period = DEFAULT_ELASTIC_PERIOD);
float elasticOut(float t, float period = DEFAULT_ELASTIC_PERIOD);
float exponentialIn(float t);
float exponentialInOut(float t);
float exponentialOut(float t);
float quadraticIn(float t);
float quadraticInOut(float t);
float quadraticOut(float t);
float quarticIn(float t);
float quarticInOut(float t);
float quarticOut(float t);
float quinticIn(float t);
float quinticInOut(float t);
float quinticOut(float t);
float sineIn(float t);
float sineInOut(float t);
float sineOut(float t);

using CurveFunction = float (*)(float);
// The function of a curve (elastic curves with the default period); linear for values out of range.
CurveFunction curveFunction(EaseCurve curve);
// Applies `curve` to t.
inline float apply(EaseCurve curve, float t) {
    return curveFunction(curve)(t);
}

}  // namespace easing
}  // namespace engine
