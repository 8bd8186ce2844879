/*
 * Scans each emitter record for time lines that leave its particles at zero size or without
 * motion, and returns one message per finding. Both tests look only at the points of a line, so a
 * line without points counts as zero, like a missing one. Size and movement are judged separately,
 * so one emitter can give up to three messages: two for separate X and Y sizes and one for motion.
 */
#include "tools/zvfx/EffectChecks.h"

#include "game/particle/ExtendParticleDataManager.h"

namespace {

using TL = ExtendParticleData::TimeLineType;

// Whether the setting is above 0 anywhere on its clock (a missing line is 0 throughout).
bool everPositive(const ExtendParticleData& record, TL type) {
    if (const ExtendParticleData::TimeLine* line = record.getTimeLineByType(type))
        for (const engine::Vec2& point : line->points)
            if (point.y > 0) return true;
    return false;
}

// Speed and gravity also act when negative, so -50 counts here although everPositive would reject
// it.
bool everNonZero(const ExtendParticleData& record, TL type) {
    if (const ExtendParticleData::TimeLine* line = record.getTimeLineByType(type))
        for (const engine::Vec2& point : line->points)
            if (point.y != 0) return true;
    return false;
}

}  // namespace

std::vector<std::string> invisibleEmitterWarnings(const ExtendParticleDataManager& manager) {
    std::vector<std::string> warnings;
    for (const auto& [path, record] : manager.emitterData) {
        const std::string emitter = "emitter \"" + path + "\": ";
        if (record.separateSizeXY) {
            for (TL scale : {TL::SizeXScale, TL::SizeYScale})
                if (!everPositive(record, scale))
                    warnings.push_back(emitter +
                                       "its particles are never seen: " + timeLineTypeName(scale) +
                                       " is 0 % (give it a time line, e.g. [[0, 100]])");
        } else if (!everPositive(record, TL::SizeScale)) {
            warnings.push_back(emitter +
                               "its particles are never seen: SizeScale is 0 % of their size "
                               "(give it a time line, e.g. [[0, 100]])");
        }
        if (everPositive(record, TL::SpeedScale)) continue;
        for (TL motion : {TL::Speed, TL::SpeedVar, TL::GravityX, TL::GravityY})
            if (everNonZero(record, motion)) {
                warnings.push_back(emitter + "it is given a " + timeLineTypeName(motion) +
                                   " but SpeedScale is 0 %, so its particles never move (give "
                                   "SpeedScale a time line, e.g. [[0, 100]])");
                // One motion message per emitter is enough: with Speed and GravityY both set, only
                // Speed is named.
                break;
            }
    }
    return warnings;
}
