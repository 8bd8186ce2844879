/*
 * Translates between time-line numbers and names, filters stored blend factors, and evaluates an
 * emitter's animated values. A time line is fetched by type and handed to a TimeLineChecker, which
 * turns a time into a percentage and interpolates between the points around it. The checker
 * remembers its last segment, so each user of a line needs its own checker for the cache to help.
 */
#include "game/particle/ExtendParticleData.h"

#include <algorithm>
#include <cmath>

namespace {

// Indexed by TimeLineType, so the order must match the enum exactly. With too few names the last
// entries would be null, which the comparison in timeLineTypeFromName cannot take.
const char* const kTimeLineNames[ExtendParticleData::kTimeLineTypeCount] = {
    "MaxCount",         "Life",
    "LifeVar",          "Angle",
    "AngleVar",         "GravityX",
    "GravityY",         "Speed",
    "SpeedVar",         "SpeedScale",
    "ZoneWidth",        "ZoneHeight",
    "RadialAccel",      "RadialAccelVar",
    "TangentialAccel",  "TangentialAccelVar",
    "RadialAccelScale", "TangentialAccelScale",
    "StartRadius",      "StartRadiusVar",
    "EndRadius",        "EndRadiusVar",
    "RotatePerSecond",  "RotatePerSecondVar",
    "StartSize",        "StartSizeVar",
    "EndSize",          "EndSizeVar",
    "SizeScale",        "StartSizeX",
    "StartSizeXVar",    "EndSizeX",
    "EndSizeXVar",      "SizeXScale",
    "StartSizeY",       "StartSizeYVar",
    "EndSizeY",         "EndSizeYVar",
    "SizeYScale",       "StartSpin",
    "StartSpinVar",     "EndSpin",
    "EndSpinVar",       "StartColorR",
    "StartColorG",      "StartColorB",
    "StartColorA",      "StartColorVarR",
    "StartColorVarG",   "StartColorVarB",
    "StartColorVarA",   "EndColorR",
    "EndColorG",        "EndColorB",
    "EndColorA",        "EndColorVarR",
    "EndColorVarG",     "EndColorVarB",
    "EndColorVarA",     "BaseRotation",
    "BaseRotationVar",  "AlphaOverLife",
    "SpreadAngle",      "SpreadJitter",
    "TurnOverLife",     "BurstInterval",
};

}  // namespace

const char* timeLineTypeName(int type) {
    if (type < 0 || type >= ExtendParticleData::kTimeLineTypeCount) return nullptr;
    return kTimeLineNames[type];
}

// Linear search for an exact, case-sensitive match; the inverse of timeLineTypeName, so
// "SpeedScale" gives 9 and 9 gives "SpeedScale".
int timeLineTypeFromName(const std::string& name) {
    for (int i = 0; i < ExtendParticleData::kTimeLineTypeCount; ++i)
        if (name == kTimeLineNames[i]) return i;
    return -1;
}

// RadialAccelScale and TangentialAccelScale are not in this list: despite their names they count
// as emitter-cycle lines.
bool isParticleClockTimeLine(int type) {
    switch (type) {
        case ExtendParticleData::SpeedScale:
        case ExtendParticleData::SizeScale:
        case ExtendParticleData::SizeXScale:
        case ExtendParticleData::SizeYScale:
        case ExtendParticleData::AlphaOverLife:
        case ExtendParticleData::TurnOverLife:
            return true;
        default:
            return false;
    }
}

// For example 770 (0x0302) comes back unchanged, while 5 or a negative number gives the fallback,
// so the cast never sees a negative value.
uint32_t blendFactorFromStored(int stored, uint32_t fallback) {
    switch (stored) {
        case 0:       // GL_ZERO
        case 1:       // GL_ONE
        case 0x0300:  // GL_SRC_COLOR .. GL_SRC_ALPHA_SATURATE
        case 0x0301:
        case 0x0302:
        case 0x0303:
        case 0x0304:
        case 0x0305:
        case 0x0306:
        case 0x0307:
        case 0x0308:
        case 0x8001:  // GL_CONSTANT_COLOR .. GL_ONE_MINUS_CONSTANT_ALPHA
        case 0x8002:
        case 0x8003:
        case 0x8004:
            return static_cast<uint32_t>(stored);
        default:
            return fallback;
    }
}

// The pointer leads into the map: it survives the adding of other lines, but not the erasing of
// this one.
ExtendParticleData::TimeLine* ExtendParticleData::getTimeLineByType(TimeLineType type) {
    auto it = timeLines.find(type);
    return it == timeLines.end() ? nullptr : &it->second;
}

const ExtendParticleData::TimeLine* ExtendParticleData::getTimeLineByType(TimeLineType type) const {
    auto it = timeLines.find(type);
    return it == timeLines.end() ? nullptr : &it->second;
}

// Straight-line interpolation through the segment around p = time / total in percent; before the
// first point and after the last the end segments are extended. Lines the editor never writes are
// still answered: no points give 0, one point gives its value, a total of 0 (or any p that is not
// finite) evaluates at 0 percent, and a segment of zero width gives the value on p's side of it.
float ExtendParticleData::TimeLineChecker::getTimeLineValue(float time, float total) {
    if (!line) return 0.f;
    const auto& points = line->points;
    const int n = static_cast<int>(points.size());
    if (n == 0) return 0.f;
    if (n == 1) return points[0].y;
    // A flat two-point line has the same value everywhere, so neither the division nor the search
    // is needed.
    if (n == 2 && points[0].y == points[1].y) return points[0].y;

    float p = time * 100.f / total;
    // A total of 0 makes the division infinite or NaN, and NaN would fail every comparison in the
    // search below.
    if (!std::isfinite(p)) p = 0.f;

    // The half-open test accepts the same segment that upper_bound would find. The cursor is
    // checked against n first, since the points may have changed since the last call. Time 0
    // always searches.
    bool cached = time != 0.f && cursor >= 1 && cursor < n && points[cursor - 1].x <= p &&
                  p < points[cursor].x;
    if (!cached) {
        auto it = std::upper_bound(points.begin(), points.end(), p,
                                   [](float v, const engine::Vec2& point) { return v < point.x; });
        int i = static_cast<int>(it - points.begin());
        // The clamp keeps both neighbours valid and is what extends the end segments. With 3
        // points, a p before the first gives i = 0 and cursor 1; a p past the last gives i = 3 and
        // cursor 2.
        cursor = std::clamp(i, 1, n - 1);
    }
    const engine::Vec2& a = points[cursor - 1];
    const engine::Vec2& b = points[cursor];
    // Reached only at a clamped end, since a segment found inside the line has a.x <= p < b.x. For
    // points (0, 5) and (0, 9), p = -1 gives 5 and p = 0 gives 9.
    if (b.x == a.x) return p < a.x ? a.y : b.y;
    // With points (0, 10) and (50, 20), time 0.5 of total 2 gives p = 25 and 10 + 10 * 25 / 50 =
    // 15.
    return a.y + (b.y - a.y) * (p - a.x) / (b.x - a.x);
}
