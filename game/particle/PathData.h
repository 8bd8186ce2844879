// Motion paths of the effect file: a sequence of eased steps (straight moves or Bezier curves with
// optional rotation, scale, skew and events), each value with its random variance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "game/particle/EventData.h"

// The easing put around a timed action; the numbers are those of the file format.
enum EaseType : int32_t {
    EASE_NONE = 0,
    EASE_BACK_IN,
    EASE_BACK_IN_OUT,
    EASE_BACK_OUT,
    EASE_BOUNCE_IN,
    EASE_BOUNCE_IN_OUT,
    EASE_BOUNCE_OUT,
    EASE_CIRCLE_IN,
    EASE_CIRCLE_IN_OUT,
    EASE_CIRCLE_OUT,
    EASE_CUBIC_IN,
    EASE_CUBIC_IN_OUT,
    EASE_CUBIC_OUT,
    EASE_ELASTIC_IN,
    EASE_ELASTIC_IN_OUT,
    EASE_ELASTIC_OUT,
    EASE_EXPONENTIAL_IN,
    EASE_EXPONENTIAL_IN_OUT,
    EASE_EXPONENTIAL_OUT,
    EASE_QUADRATIC_IN,
    EASE_QUADRATIC_IN_OUT,
    EASE_QUADRATIC_OUT,
    EASE_QUARTIC_IN,
    EASE_QUARTIC_IN_OUT,
    EASE_QUARTIC_OUT,
    EASE_QUINTIC_IN,
    EASE_QUINTIC_IN_OUT,
    EASE_QUINTIC_OUT,
    EASE_SINE_IN,
    EASE_SINE_IN_OUT,
    EASE_SINE_OUT,
};

// One step of a path.
struct PathPointData {
    int kind = 0;  // 0 straight move, 1 cubic Bezier curve
    float duration = 0;
    float durationVar = 0;
    EaseType easeType = EASE_NONE;
    engine::Vec3 position, positionVar;
    engine::Vec3 control1, control1Var;
    engine::Vec3 control2, control2Var;
    bool rotateRelative = false;
    bool rotateEnabled = false;
    EaseType rotateEaseType = EASE_NONE;
    engine::Vec3 rotateValue, rotateValueVar;
    bool scaleRelative = false;
    bool scaleEnabled = false;
    EaseType scaleEaseType = EASE_NONE;
    engine::Vec3 scaleValue, scaleValueVar;
    bool skewRelative = false;
    bool skewEnabled = false;
    EaseType skewEaseType = EASE_NONE;
    float skewValues[4] = {0, 0, 0, 0};  // skew x, skew y, then the variance of each
    std::vector<EventData> events;
};

// Passes of a path that draws new values for each pass, built at once when it starts: each is a
// whole new action tree, so a count beyond this (the editor's are a handful) runs this many.
constexpr int kMaxRedrawnPathPasses = 256;

struct PathData {
    std::string name;
    engine::Vec3 offset;
    engine::Vec3 offsetVar;
    bool repeatForever = false;
    int32_t repeatCount = 0;
    EaseType easeType = EASE_NONE;
    bool redrawEachPass = false;
    std::vector<PathPointData> points;
    bool passCapLogged = false;  // run state: kMaxRedrawnPathPasses was reported for this path

    // Replaces `points` with the steps of the text form: steps split at "|", 48 fields per step
    // split at "&", the last being the events ("#"-separated, five fields per event).
    void parseStringToPathPointData(const std::string& text);
};
