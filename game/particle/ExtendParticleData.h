// One emitter's settings from the effect file: switches, counts, names of the shared resources it
// uses, its animated values (time lines over the emitter's cycle or a particle's life) and its
// events.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "game/particle/EventData.h"

class ExtendParticleData {
  public:
    // The animated settings; the numbers are those of the file format.
    enum TimeLineType : int {
        MaxCount = 0,
        Life,
        LifeVar,
        Angle,
        AngleVar,
        GravityX,
        GravityY,
        Speed,
        SpeedVar,
        SpeedScale,
        ZoneWidth,
        ZoneHeight,
        RadialAccel,
        RadialAccelVar,
        TangentialAccel,
        TangentialAccelVar,
        RadialAccelScale,
        TangentialAccelScale,
        StartRadius,
        StartRadiusVar,
        EndRadius,
        EndRadiusVar,
        RotatePerSecond,
        RotatePerSecondVar,
        StartSize,
        StartSizeVar,
        EndSize,
        EndSizeVar,
        SizeScale,
        StartSizeX,
        StartSizeXVar,
        EndSizeX,
        EndSizeXVar,
        SizeXScale,
        StartSizeY,
        StartSizeYVar,
        EndSizeY,
        EndSizeYVar,
        SizeYScale,
        StartSpin,
        StartSpinVar,
        EndSpin,
        EndSpinVar,
        StartColorR,
        StartColorG,
        StartColorB,
        StartColorA,
        StartColorVarR,
        StartColorVarG,
        StartColorVarB,
        StartColorVarA,
        EndColorR,
        EndColorG,
        EndColorB,
        EndColorA,
        EndColorVarR,
        EndColorVarG,
        EndColorVarB,
        EndColorVarA,
        BaseRotation,
        BaseRotationVar,
        AlphaOverLife,
        SpreadAngle,
        SpreadJitter,
        TurnOverLife,
        BurstInterval,
    };
    static constexpr int kTimeLineTypeCount = 66;

    // Points (x = percent of the clock, ascending; y = value); valueA and valueB are kept, unused.
    struct TimeLine {
        std::vector<engine::Vec2> points;
        float valueA = 0;
        float valueB = 0;
    };

    // Evaluates one time line, caching the segment found last time.
    struct TimeLineChecker {
        int cursor = -1;
        TimeLine* line = nullptr;

        TimeLineChecker() = default;
        TimeLineChecker(int cursor, TimeLine* line) : cursor(cursor), line(line) {}
        // The line's value at `time` out of `total`; 0 without a line (see the .cpp for the rules).
        float getTimeLineValue(float time, float total);
    };

    TimeLine* getTimeLineByType(TimeLineType type);
    const TimeLine* getTimeLineByType(TimeLineType type) const;

    int emitterMode = 0;   // 0 gravity, 1 radius
    int zoneShape = 0;     // 0 rectangle, 1 ellipse, 2 custom point zone
    int positionType = 0;  // 0 free, 1 relative, 2 grouped
    int colorMode = 0;     // 0 colour and alpha change, 1 constant, 2 alpha only, 3 colour only
    bool zoneEdgeOnly = false;
    bool sameColorPerBurst = false;
    bool sameSizePerBurst = false;
    bool keepStartSize = false;
    bool childInheritsAngle = false;
    bool childInheritsSpeed = false;
    bool childInheritsColor = false;
    bool evenSpread = false;
    float duration = 1.0f;
    bool loopForever = true;
    bool rotationIsDir = false;
    bool separateSizeXY = false;
    bool removeWhenFinished = false;
    bool continuousEmission = true;
    int loopCount = 1;
    int totalParticles = 20;
    std::string note;
    std::string namePath;
    engine::BlendFunc blendFunc{0, 0};
    int blendSourceRaw = 0;
    int blendDestinationRaw = 0;
    std::string textureName;
    std::string packName;
    std::string deathGroupName;
    std::string zoneName;
    std::string dynamicTextureName;
    std::string pathName;
    std::map<TimeLineType, TimeLine> timeLines;
    std::vector<EventData> emitterEvents;
    std::vector<EventData> particleEvents;
};

// The name of a time-line type as the effect description writes it ("Life"), or null for a number
// outside 0 .. 65.
const char* timeLineTypeName(int type);
// The type of a name, or -1.
int timeLineTypeFromName(const std::string& name);
// Whether the type runs on a particle's life clock rather than the emitter's cycle.
bool isParticleClockTimeLine(int type);
// The engine's blend factor for a factor number as the file stores it. The file's numbers are the
// GL ones; a number that is not a GL blend factor gives `fallback`.
uint32_t blendFactorFromStored(int stored, uint32_t fallback);
