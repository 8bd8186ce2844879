/*
 * Translates between three views of an easing curve: the name in package files, the toolkit's
 * EaseType and the engine's EaseCurve. One constant table holds the mapping, and the three
 * functions search it from the top, so they cannot disagree about a curve. Nothing here changes
 * state; the curve maths itself is done by engine::easing::apply.
 */
#include "ui/tween/Ease.h"

#include "engine/actions/Easing.h"

namespace ui {
namespace {

struct Named {
    const char* name;
    EaseType type;
    engine::EaseCurve curve;
};

// Every EaseType value has exactly one row. A new value needs a row here too: without one it eases
// as linear, is named "linear" and cannot be read from a package file.
constexpr Named NAMES[] = {
    {"linear", EaseType::Linear, engine::EaseCurve::Linear},
    {"sineIn", EaseType::SineIn, engine::EaseCurve::SineIn},
    {"sineOut", EaseType::SineOut, engine::EaseCurve::SineOut},
    {"sineInOut", EaseType::SineInOut, engine::EaseCurve::SineInOut},
    {"quadIn", EaseType::QuadIn, engine::EaseCurve::QuadraticIn},
    {"quadOut", EaseType::QuadOut, engine::EaseCurve::QuadraticOut},
    {"quadInOut", EaseType::QuadInOut, engine::EaseCurve::QuadraticInOut},
    {"cubicIn", EaseType::CubicIn, engine::EaseCurve::CubicIn},
    {"cubicOut", EaseType::CubicOut, engine::EaseCurve::CubicOut},
    {"cubicInOut", EaseType::CubicInOut, engine::EaseCurve::CubicInOut},
    {"quartIn", EaseType::QuartIn, engine::EaseCurve::QuarticIn},
    {"quartOut", EaseType::QuartOut, engine::EaseCurve::QuarticOut},
    {"quartInOut", EaseType::QuartInOut, engine::EaseCurve::QuarticInOut},
    {"quintIn", EaseType::QuintIn, engine::EaseCurve::QuinticIn},
    {"quintOut", EaseType::QuintOut, engine::EaseCurve::QuinticOut},
    {"quintInOut", EaseType::QuintInOut, engine::EaseCurve::QuinticInOut},
    {"expoIn", EaseType::ExpoIn, engine::EaseCurve::ExponentialIn},
    {"expoOut", EaseType::ExpoOut, engine::EaseCurve::ExponentialOut},
    {"expoInOut", EaseType::ExpoInOut, engine::EaseCurve::ExponentialInOut},
    {"circIn", EaseType::CircIn, engine::EaseCurve::CircleIn},
    {"circOut", EaseType::CircOut, engine::EaseCurve::CircleOut},
    {"circInOut", EaseType::CircInOut, engine::EaseCurve::CircleInOut},
    {"elasticIn", EaseType::ElasticIn, engine::EaseCurve::ElasticIn},
    {"elasticOut", EaseType::ElasticOut, engine::EaseCurve::ElasticOut},
    {"elasticInOut", EaseType::ElasticInOut, engine::EaseCurve::ElasticInOut},
    {"backIn", EaseType::BackIn, engine::EaseCurve::BackIn},
    {"backOut", EaseType::BackOut, engine::EaseCurve::BackOut},
    {"backInOut", EaseType::BackInOut, engine::EaseCurve::BackInOut},
    {"bounceIn", EaseType::BounceIn, engine::EaseCurve::BounceIn},
    {"bounceOut", EaseType::BounceOut, engine::EaseCurve::BounceOut},
    {"bounceInOut", EaseType::BounceInOut, engine::EaseCurve::BounceInOut},
};

}  // namespace

float ease(EaseType type, float t) {
    // Only the input is clamped: t = 1.3 is evaluated as 1, but what the curve returns is passed
    // on as it is.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    for (const Named& n : NAMES)
        if (n.type == type) return engine::easing::apply(n.curve, t);
    // A type with no row falls back to the clamped time, which is linear progress.
    return t;
}

// The comparison is exact and case-sensitive: "quadOut" gives EaseType::QuadOut, "QuadOut" gives
// false. On false *out is left untouched, so a default stored there beforehand survives.
bool easeFromName(const std::string& name, EaseType* out) {
    for (const Named& n : NAMES) {
        if (name == n.name) {
            *out = n.type;
            return true;
        }
    }
    return false;
}

const char* easeName(EaseType type) {
    for (const Named& n : NAMES) {
        if (n.type == type) return n.name;
    }
    // Same fallback as ease(), so the result is never null.
    return "linear";
}

}  // namespace ui
