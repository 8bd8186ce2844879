// Easing curves of the UI toolkit by the names package files use: tweens, transitions and the
// look of windows map their normalised time through the engine's curves (engine/actions/Easing.h).
#pragma once

#include <string>

namespace ui {

enum class EaseType {
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// The easing of a tween or a transition step that names none.
constexpr EaseType DEFAULT_EASE = EaseType::QuadOut;

// The eased progress for t in [0, 1] (t is clamped first).
float ease(EaseType type, float t);

// Name as written in package files ("linear", "quadOut", ...); false for an unknown name.
bool easeFromName(const std::string& name, EaseType* out);
const char* easeName(EaseType type);

}  // namespace ui
