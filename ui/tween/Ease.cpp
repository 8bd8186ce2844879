#include "ui/tween/Ease.h"

#include <cmath>
#include <iterator>

namespace ui {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr float BACK = 1.70158f;

float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float elasticOut(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.f : 1.f;
    return std::pow(2.f, -10 * t) * std::sin((t - 0.075f) * (2 * PI) / 0.3f) + 1;
}

// In-out from an "in" curve: the first half runs it, the second half mirrors it.
template <typename In>
float inOut(float t, In in) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

struct Named {
    const char* name;
    EaseType type;
};

constexpr Named NAMES[] = {
    {"linear", EaseType::Linear},
    {"sineIn", EaseType::SineIn},
    {"sineOut", EaseType::SineOut},
    {"sineInOut", EaseType::SineInOut},
    {"quadIn", EaseType::QuadIn},
    {"quadOut", EaseType::QuadOut},
    {"quadInOut", EaseType::QuadInOut},
    {"cubicIn", EaseType::CubicIn},
    {"cubicOut", EaseType::CubicOut},
    {"cubicInOut", EaseType::CubicInOut},
    {"quartIn", EaseType::QuartIn},
    {"quartOut", EaseType::QuartOut},
    {"quartInOut", EaseType::QuartInOut},
    {"quintIn", EaseType::QuintIn},
    {"quintOut", EaseType::QuintOut},
    {"quintInOut", EaseType::QuintInOut},
    {"expoIn", EaseType::ExpoIn},
    {"expoOut", EaseType::ExpoOut},
    {"expoInOut", EaseType::ExpoInOut},
    {"circIn", EaseType::CircIn},
    {"circOut", EaseType::CircOut},
    {"circInOut", EaseType::CircInOut},
    {"elasticIn", EaseType::ElasticIn},
    {"elasticOut", EaseType::ElasticOut},
    {"elasticInOut", EaseType::ElasticInOut},
    {"backIn", EaseType::BackIn},
    {"backOut", EaseType::BackOut},
    {"backInOut", EaseType::BackInOut},
    {"bounceIn", EaseType::BounceIn},
    {"bounceOut", EaseType::BounceOut},
    {"bounceInOut", EaseType::BounceInOut},
};

}  // namespace

float ease(EaseType type, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    auto out = [t](auto in) { return 1 - in(1 - t); };
    auto powIn = [](int n) { return [n](float x) { return power(x, n); }; };
    auto sineIn = [](float x) { return 1 - std::cos(x * PI / 2); };
    auto expoIn = [](float x) { return x <= 0 ? 0.f : std::pow(2.f, 10 * (x - 1)); };
    auto circIn = [](float x) { return 1 - std::sqrt(1 - x * x); };
    auto backIn = [](float x) { return x * x * ((BACK + 1) * x - BACK); };
    auto elasticIn = [](float x) { return 1 - elasticOut(1 - x); };
    auto bounceIn = [](float x) { return 1 - bounceOut(1 - x); };
    switch (type) {
        case EaseType::Linear:
            return t;
        case EaseType::SineIn:
            return sineIn(t);
        case EaseType::SineOut:
            return out(sineIn);
        case EaseType::SineInOut:
            return inOut(t, sineIn);
        case EaseType::QuadIn:
            return power(t, 2);
        case EaseType::QuadOut:
            return out(powIn(2));
        case EaseType::QuadInOut:
            return inOut(t, powIn(2));
        case EaseType::CubicIn:
            return power(t, 3);
        case EaseType::CubicOut:
            return out(powIn(3));
        case EaseType::CubicInOut:
            return inOut(t, powIn(3));
        case EaseType::QuartIn:
            return power(t, 4);
        case EaseType::QuartOut:
            return out(powIn(4));
        case EaseType::QuartInOut:
            return inOut(t, powIn(4));
        case EaseType::QuintIn:
            return power(t, 5);
        case EaseType::QuintOut:
            return out(powIn(5));
        case EaseType::QuintInOut:
            return inOut(t, powIn(5));
        case EaseType::ExpoIn:
            return t >= 1 ? 1.f : expoIn(t);
        case EaseType::ExpoOut:
            return t >= 1 ? 1.f : out(expoIn);
        case EaseType::ExpoInOut:
            return t >= 1 ? 1.f : inOut(t, expoIn);
        case EaseType::CircIn:
            return circIn(t);
        case EaseType::CircOut:
            return out(circIn);
        case EaseType::CircInOut:
            return inOut(t, circIn);
        case EaseType::ElasticIn:
            return elasticIn(t);
        case EaseType::ElasticOut:
            return elasticOut(t);
        case EaseType::ElasticInOut:
            return inOut(t, elasticIn);
        case EaseType::BackIn:
            return backIn(t);
        case EaseType::BackOut:
            return out(backIn);
        case EaseType::BackInOut:
            return inOut(t, backIn);
        case EaseType::BounceIn:
            return bounceIn(t);
        case EaseType::BounceOut:
            return bounceOut(t);
        case EaseType::BounceInOut:
            return inOut(t, bounceIn);
    }
    return t;
}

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
    return "linear";
}

}  // namespace ui
