// Emission: the birth of new particles (addParticles) with their life, zone position, colour,
// size, spin and direction, each drawn from the emitter's settings and their variances.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/base/Random.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleMath.h"
#include "game/particle/ParticleSystemExtend.h"

namespace {

using TL = ExtendParticleData;
constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.f;

// Zero counts as positive, so the result is 1 or -1 and never 0: an edge point placed with it
// always lands on one of the two sides.
float sign(float v) {
    return v >= 0 ? 1.f : -1.f;
}

// A change per second that reaches `to` from `from` over `life`; none (+0) for a particle that
// has no life left (it dies in this frame, and a division by 0 would poison its quad). The
// division is made either way and its result dropped then, so that loops of it need no branch.
float perSecond(float from, float to, float life) {
    // For example, from 40 to 130 over 2 seconds is 45 per second. Without the test, a life of 0
    // would give infinity, or NaN when both ends are equal.
    return particle_math::keptOrZero(life > 0, (to - from) / life);
}

// v held to 0..1 as std::clamp holds it (NaN and -0 pass), in a form that loops run over several
// particles at once.
float unitClamp(float v) {
    return std::min(std::max(v, 0.f), 1.f);
}

// Whether value + spread * r is `value` itself, bit for bit, for every draw r: a spread of zero
// adds a zero, which leaves every number but -0 (and NaN) as it was. Such a setting needs no
// draws; the generator only moves on past them.
bool unvaried(float value, float spread) {
    // NaN fails value == value. The sign test is for -0: adding +0 turns it into +0, so the plain
    // value and the computed one would differ in that bit.
    return spread == 0 && value == value && !(value == 0 && std::signbit(value));
}

}  // namespace

// Returns `count` fresh draws in a buffer that the next call on the same thread overwrites, and
// may move when it grows. Callers therefore use up one set before they ask for the next and never
// keep the pointer. They also shift it back by the first slot, so that it can be indexed by
// particle slot: with start 10, r[10] is the first draw.
const float* ParticleSystemExtend::drawRandom(ParticleRandom& random, int count) {
    // One buffer for every emitter of the thread: it grows to the largest birth once, and
    // births after that (and new emitters) allocate nothing.
    thread_local std::vector<float> draws;
    if (draws.size() < static_cast<size_t>(count)) draws.resize(static_cast<size_t>(count));
    random.fill(draws.data(), count);
    return draws.data();
}

// Fills the slots from the old particleCount up to the new one, array by array. The order of the
// steps matters: life comes first because the rates of colour, size, spin and radius divide by it,
// and the colours must be there before children copy them. The steps share one generator, so
// adding, dropping or reordering draws in one of them changes the values of those that follow.
void ParticleSystemExtend::addParticles(int count) {
    if (paused) return;
    const int start = particleCount;
    // Asks for more than the pool can hold are cut, not refused: with 100 slots and 95 in use, a
    // request for 10 gives 5. A negative count becomes 0.
    count = std::clamp(count, 0, allocatedParticles - particleCount);
    if (count == 0) return;
    particleCount += count;
    const int end = particleCount;
    // One seed is taken per burst, and the draws of the steps below all come from it, apart from
    // frame indices and custom zone points, which use engine::Random.
    ParticleRandom random(static_cast<uint32_t>(std::rand()));
    ParticleDataExtend& p = particleData;

    // 1. Emitter values.
    angle = emitterValue(TL::Angle);
    angleVar = emitterValue(TL::AngleVar);
    life = emitterValue(TL::Life);
    lifeVar = emitterValue(TL::LifeVar);

    // 2. Life.
    if (unvaried(life, lifeVar)) {
        // Skips exactly as many draws as the other branch takes, so zone, colours and sizes get
        // the same random values whichever branch ran.
        random.skip(end - start);
        float ttl = std::max(0.f, life);
        // std::max has already turned NaN into 0 here, since 0 < NaN is false; this test catches
        // an infinite life. Such a particle gets no life rather than an endless one.
        if (!std::isfinite(ttl)) ttl = 0;
        for (int i = start; i < end; ++i)
            p.timeToLive[i] = p.prevTimeToLive[i] = p.totalLife[i] = ttl;
    } else {
        const float* r = drawRandom(random, end - start) - start;
        for (int i = start; i < end; ++i) {
            // A variance larger than the life can push the sum below zero: life 1, variance 2 and
            // a draw of -0.75 give -0.5, which becomes 0. The particle still takes its slot, and
            // perSecond then gives it rates of 0.
            float ttl = std::max(0.f, life + lifeVar * r[i]);
            if (!std::isfinite(ttl)) ttl = 0;
            p.timeToLive[i] = p.prevTimeToLive[i] = p.totalLife[i] = ttl;
        }
    }

    // 3. Frame animation.
    if (const ParticleDynamicTextrueData* animation = frameAnimation()) {
        const int frames = static_cast<int>(animation->frames.size());
        // The frame arrays are written only for emitters with an animation, so they are marked
        // before they are filled. The radius arrays and the separate width and height arrays are
        // handled the same way; a new optional array needs the same call.
        p.markWritten(ParticleDataExtend::kFrameArrays);
        for (int i = start; i < end; ++i) {
            int index = animation->randomStart ? engine::Random::intRange(0, frames - 1) : 0;
            p.frameIndex[i] = index;
            p.frameTimer[i] = animation->frames[static_cast<size_t>(index)].second;
        }
    }

    // These three calls must stay after the life step, as the colour and size rates read
    // timeToLive, and in this order, as each takes its draws where the one before stopped.
    emitZone(start, end, random);
    emitColors(start, end, random);
    emitSizes(start, end, random);

    // 8. Spin.
    startSpin = emitterValue(TL::StartSpin);
    startSpinVar = emitterValue(TL::StartSpinVar);
    endSpin = emitterValue(TL::EndSpin);
    endSpinVar = emitterValue(TL::EndSpinVar);
    const float baseRotation = emitterValue(TL::BaseRotation);
    const float baseRotationVar = emitterValue(TL::BaseRotationVar);
    // Three draws per particle lie side by side: base rotation, start spin, end spin. With start
    // 10 the pointer is shifted by 30, so spin[30] to spin[32] belong to the first new slot.
    const float* spin = drawRandom(random, 3 * (end - start)) - 3 * start;
    for (int i = start; i < end; ++i) {
        // The drawn base goes into both the start and the end rotation, so it turns the particle
        // without changing how fast it spins. Base 30, start spin 10, end spin 100 and a life of 2
        // give a rotation of 40, an end of 130 and a change of 45 per second.
        float base = baseRotation + baseRotationVar * spin[3 * i];
        p.rotation[i] = base + startSpin + startSpinVar * spin[3 * i + 1];
        float endRotation = base + endSpin + endSpinVar * spin[3 * i + 2];
        p.deltaRotation[i] = perSecond(p.rotation[i], endRotation, p.timeToLive[i]);
    }

    // 9. Reference position.
    engine::Vec2 reference;
    // The reference is taken once per burst: the emitter's origin in world space for free
    // particles, its position in the parent for relative ones. For other position types it stays a
    // default Vec2.
    if (positionType == POSITION_FREE)
        reference = convertToWorldSpace(engine::Vec2());
    else if (positionType == POSITION_RELATIVE)
        reference = getPosition();
    for (int i = start; i < end; ++i) {
        p.startPosX[i] = reference.x;
        p.startPosY[i] = reference.y;
    }

    if (emitterMode == MODE_RADIUS) {
        // 10. Radius mode.
        startRadius = emitterValue(TL::StartRadius);
        startRadiusVar = emitterValue(TL::StartRadiusVar);
        endRadius = emitterValue(TL::EndRadius);
        endRadiusVar = emitterValue(TL::EndRadiusVar);
        rotatePerSecond = emitterValue(TL::RotatePerSecond);
        rotatePerSecondVar = emitterValue(TL::RotatePerSecondVar);
        p.markWritten(ParticleDataExtend::kRadiusArrays);
        for (int i = start; i < end; ++i) {
            p.radius[i] = startRadius + startRadiusVar * random.next();
            // Settings are in degrees, but the angle is stored in radians, and so is the turning
            // rate below, whatever the name degreesPerSecond says.
            p.angle[i] = (angle + angleVar * random.next()) * kRadiansPerDegree;
            p.degreesPerSecond[i] =
                (rotatePerSecond + rotatePerSecondVar * random.next()) * kRadiansPerDegree;
            // An end radius of exactly -1 means that the radius stays as it was at birth. No draw
            // is made then, so a particle uses three draws instead of four.
            p.deltaRadius[i] =
                endRadius == -1 ? 0.f
                                : perSecond(p.radius[i], endRadius + endRadiusVar * random.next(),
                                            p.timeToLive[i]);
        }
    } else {
        emitDirections(start, end, random);
    }

    // Called after the arrays of the new slots are filled; the range excludes `end`.
    p.noteBirths(start, end);

    // 12. Children of the new slots start emitting, with the carrier's colour when they want it.
    for (auto& entry : childEmitters) {
        auto& children = entry.second;
        // Child i belongs to the particle in slot i. A list may be shorter than the pool, so slots
        // beyond its end simply carry no child of that entry.
        for (int i = start; i < end && i < static_cast<int>(children.size()); ++i) {
            ParticleSystemExtend* child = children[static_cast<size_t>(i)];
            child->resumeEmissions();
            // The child gets a copy of the colour and its rates as they are at the carrier's
            // birth. The layout, four channels and then their four changes per second, is the one
            // emitColors reads when inheritColor is set. Angle and speed are handed over in
            // emitDirections, so only in gravity mode.
            if (child->extendData && child->extendData->childInheritsColor) {
                child->inheritColor = true;
                float* c = child->inheritedColor;
                c[0] = p.colorR[i], c[1] = p.colorG[i], c[2] = p.colorB[i], c[3] = p.colorA[i];
                c[4] = p.deltaColorR[i], c[5] = p.deltaColorG[i];
                c[6] = p.deltaColorB[i], c[7] = p.deltaColorA[i];
            }
        }
    }
}

// 4. Positions in the emission zone, relative to the emitter's origin.
void ParticleSystemExtend::emitZone(int start, int end, ParticleRandom& random) {
    ParticleDataExtend& p = particleData;
    // Width and height are halved because offsets are measured from the centre: a width of 100
    // gives w = 50, and w * draw reaches to both sides of the origin.
    posVar = engine::Vec2(emitterValue(TL::ZoneWidth) * 0.5f, emitterValue(TL::ZoneHeight) * 0.5f);
    const float w = posVar.x, h = posVar.y;
    auto put = [&](int i, float x, float y) {
        p.posX[i] = p.prevX[i] = x;
        p.posY[i] = p.prevY[i] = y;
    };
    const int shape = extendData ? extendData->zoneShape : 0;
    const bool edge = extendData && extendData->zoneEdgeOnly;
    // The share of the horizontal sides in the outline. With w = 30 and h = 10, q is 0.75, so
    // draws spread evenly over -1..1 pick top or bottom in three of four cases and the points lie
    // equally dense on all sides. A zone without size gets 1, which avoids 0 / 0.
    const float q = (w + h) == 0 ? 1.f : w / (w + h);

    if (shape == 0 && !edge) {
        const float* rx = drawRandom(random, end - start) - start;
        for (int i = start; i < end; ++i) p.posX[i] = p.prevX[i] = w * rx[i];
        // This call reuses the buffer behind rx, so all x positions must be finished before it.
        const float* ry = drawRandom(random, end - start) - start;
        for (int i = start; i < end; ++i) p.posY[i] = p.prevY[i] = h * ry[i];
    } else if (shape == 0) {
        for (int i = start; i < end; ++i) {
            float r1 = random.next(), r2 = random.next(), r3 = random.next();
            // One draw picks the pair of sides, one the place along the side and one which of the
            // two sides it is.
            if (std::fabs(r1) <= q)
                put(i, w * r2, h * sign(r3));
            else
                put(i, w * sign(r2), h * r3);
        }
    } else if (shape == 1) {
        for (int i = start; i < end; ++i) {
            float r1 = random.next(), r2 = random.next(), r3 = random.next();
            float x, y;
            bool xFirst = std::fabs(r1) <= q;
            if (xFirst) {
                x = w * r2;
                // Solves the ellipse equation for the other coordinate: with w = 50, h = 20 and r2
                // = 0.6, x is 30, the root is 0.8 and y is 16 or -16. The max keeps rounding from
                // handing sqrt a negative number. A zone of no width is a line, so y is drawn
                // along it directly instead of dividing by 0.
                y = w == 0 ? r3 * h : sign(r3) * h * std::sqrt(std::max(0.f, 1 - x * x / (w * w)));
            } else {
                y = h * r2;
                x = h == 0 ? r3 * w : sign(r3) * w * std::sqrt(std::max(0.f, 1 - y * y / (h * h)));
            }
            if (!edge) {
                // A filled zone pulls the outline point towards the centre by a fourth draw; an
                // edge zone takes only three.
                float r4 = random.next();
                float& first = xFirst ? x : y;
                float& other = xFirst ? y : x;
                // On a zone that is just a line, `first` is 0 and `other` is already spread along
                // it; scaling again would crowd the particles in the middle. The test must come
                // before `first` is scaled, because r4 = 0 would make it 0 and leave `other` out
                // on the rim.
                if (first != 0) other *= r4;
                first *= r4;
            }
            put(i, x, y);
        }
    } else {
        // A custom point zone. Without its points (or for an unknown shape) the particles are
        // born at the origin: the pool's old values would place them where others died.
        const ParticleCustomCreateZoneData* zone = nullptr;
        // The zone is looked up by name once per burst, and an entry with an empty point list
        // counts as not found, so the index range below is never empty.
        if (shape == 2 && extendData && manager) {
            auto it = manager->customZones.find(extendData->zoneName);
            if (it != manager->customZones.end() && !it->second.points.empty()) zone = &it->second;
        }
        for (int i = start; i < end; ++i) {
            if (!zone) {
                put(i, 0, 0);
                continue;
            }
            int last = static_cast<int>(zone->points.size()) - 1;
            uint32_t word = zone->points[static_cast<size_t>(engine::Random::intRange(0, last))];
            // A point is packed in one word, x in the upper 16 bits and y in the lower. 0x00640032
            // is (100, 50); with the anchor at (64, 64) it becomes (36, 14), since y is turned to
            // point upwards. Half the zone size then serves as jitter around the point.
            float x = (static_cast<float>(word >> 16) - zone->anchorX) + w * random.next();
            float y = -(static_cast<float>(word & 0xFFFFu) - zone->anchorY) + h * random.next();
            put(i, x, y);
        }
    }
}

// 5 and 6. Start colours and their changes over life.
void ParticleSystemExtend::emitColors(int start, int end, ParticleRandom& random) {
    ParticleDataExtend& p = particleData;
    // The start red setting stands for the whole set: without its line the other colour settings
    // are not read, and particles are white and opaque without variance. Settings run from 0 to
    // 255 and are scaled to 0..1.
    if (checkers[TL::StartColorR].line) {
        auto c = [&](int type) { return emitterValue(type) / 255.f; };
        startColor = {c(TL::StartColorR), c(TL::StartColorG), c(TL::StartColorB),
                      c(TL::StartColorA)};
        startColorVar = {c(TL::StartColorVarR), c(TL::StartColorVarG), c(TL::StartColorVarB),
                         c(TL::StartColorVarA)};
        endColor = {c(TL::EndColorR), c(TL::EndColorG), c(TL::EndColorB), c(TL::EndColorA)};
        endColorVar = {c(TL::EndColorVarR), c(TL::EndColorVarG), c(TL::EndColorVarB),
                       c(TL::EndColorVarA)};
    } else {
        startColor = endColor = engine::Color4F(1, 1, 1, 1);
        startColorVar = endColorVar = engine::Color4F(0, 0, 0, 0);
    }
    const bool sameColor = extendData && extendData->sameColorPerBurst;
    float* channels[4] = {p.colorR, p.colorG, p.colorB, p.colorA};
    float* deltas[4] = {p.deltaColorR, p.deltaColorG, p.deltaColorB, p.deltaColorA};
    const float starts[4] = {startColor.r, startColor.g, startColor.b, startColor.a};
    const float startVars[4] = {startColorVar.r, startColorVar.g, startColorVar.b, startColorVar.a};
    const float ends[4] = {endColor.r, endColor.g, endColor.b, endColor.a};
    const float endVars[4] = {endColorVar.r, endColorVar.g, endColorVar.b, endColorVar.a};
    for (int c = 0; c < 4; ++c) {
        if (sameColor) {
            // The first slot draws and the later ones copy it, so a burst takes one draw per
            // channel. The loop has to run upwards from start for that.
            for (int i = start; i < end; ++i)
                channels[c][i] =
                    i > start ? channels[c][start]
                              : std::clamp(starts[c] + startVars[c] * random.next(), 0.f, 1.f);
            continue;
        }
        if (unvaried(starts[c], startVars[c])) {
            random.skip(end - start);
            std::fill(channels[c] + start, channels[c] + end, std::clamp(starts[c], 0.f, 1.f));
            continue;
        }
        const float* r = drawRandom(random, end - start) - start;
        for (int i = start; i < end; ++i)
            channels[c][i] = std::clamp(starts[c] + startVars[c] * r[i], 0.f, 1.f);
    }

    const int mode = extendData ? extendData->colorMode : 0;
    // Mode 0 changes all channels, 2 only alpha and 3 only red, green and blue; with other values
    // the start colour stays for life.
    const bool changeRGB = mode == 0 || mode == 3;
    const bool changeA = mode == 0 || mode == 2;
    if (changeRGB && changeA) {
        // Every channel changes: four draws per particle, in channel order.
        const float* __restrict life = p.timeToLive;
        bool drawn = false;
        // One varied channel is enough to draw for all four, since the draws are laid out per
        // particle. Channels without variance then just add zero.
        for (int c = 0; c < 4; ++c) drawn = drawn || !unvaried(ends[c], endVars[c]);
        if (!drawn) {
            random.skip(4 * (end - start));
            for (int c = 0; c < 4; ++c) {
                const float* __restrict from = channels[c];
                float* __restrict delta = deltas[c];
                const float to = unitClamp(ends[c]);
                for (int i = start; i < end; ++i) delta[i] = perSecond(from[i], to, life[i]);
            }
        } else {
            const float* __restrict r = drawRandom(random, 4 * (end - start)) - 4 * start;
            for (int c = 0; c < 4; ++c) {
                const float* __restrict from = channels[c];
                float* __restrict delta = deltas[c];
                const float to = ends[c], toVar = endVars[c];
                for (int i = start; i < end; ++i)
                    delta[i] = perSecond(from[i], unitClamp(to + toVar * r[4 * i + c]), life[i]);
            }
        }
    } else
        for (int i = start; i < end; ++i)
            for (int c = 0; c < 4; ++c) {
                // Only channels that change take a draw, so a particle uses one draw in mode 2,
                // three in mode 3 and none in other modes.
                bool changes = c < 3 ? changeRGB : changeA;
                if (!changes) {
                    deltas[c][i] = 0;
                    continue;
                }
                float e = std::clamp(ends[c] + endVars[c] * random.next(), 0.f, 1.f);
                deltas[c][i] = perSecond(channels[c][i], e, p.timeToLive[i]);
            }
    // Runs last, to replace what was drawn above. The rates are the carrier's, spread over its
    // life and not the child particle's: a carrier fading from 1 to 0 in 4 seconds passes on
    // -0.25, and a child particle that lives 1 second ends at 0.75.
    if (inheritColor)
        for (int i = start; i < end; ++i)
            for (int c = 0; c < 4; ++c) {
                channels[c][i] = inheritedColor[c];
                deltas[c][i] = inheritedColor[4 + c];
            }
}

// 7. Start sizes and their changes over life.
void ParticleSystemExtend::emitSizes(int start, int end, ParticleRandom& random) {
    ParticleDataExtend& p = particleData;
    const bool sameSize = extendData && extendData->sameSizePerBurst;
    const bool keep = extendData && extendData->keepStartSize;
    if (separateSizeXY) {
        float sx = emitterValue(TL::StartSizeX), sxv = emitterValue(TL::StartSizeXVar);
        float ex = emitterValue(TL::EndSizeX), exv = emitterValue(TL::EndSizeXVar);
        float sy = emitterValue(TL::StartSizeY), syv = emitterValue(TL::StartSizeYVar);
        float ey = emitterValue(TL::EndSizeY), eyv = emitterValue(TL::EndSizeYVar);
        p.markWritten(ParticleDataExtend::kSizeXYArrays);
        for (int i = start; i < end; ++i) {
            if (sameSize && i > start) {
                p.sizeX[i] = p.sizeX[start];
                p.sizeY[i] = p.sizeY[start];
            } else {
                p.sizeX[i] = std::max(0.f, sx + sxv * random.next());
                p.sizeY[i] = std::max(0.f, sy + syv * random.next());
            }
        }
        // A second loop, so that all start sizes are drawn before any end size. sameSize covers
        // only the start: end sizes still vary per particle. Unlike endSize below, an end of -1
        // has no special meaning here and is held to 0.
        for (int i = start; i < end; ++i) {
            if (keep) {
                p.deltaSizeX[i] = p.deltaSizeY[i] = 0;
                continue;
            }
            float toX = std::max(0.f, ex + exv * random.next());
            float toY = std::max(0.f, ey + eyv * random.next());
            p.deltaSizeX[i] = perSecond(p.sizeX[i], toX, p.timeToLive[i]);
            p.deltaSizeY[i] = perSecond(p.sizeY[i], toY, p.timeToLive[i]);
        }
        return;
    }
    startSize = emitterValue(TL::StartSize);
    startSizeVar = emitterValue(TL::StartSizeVar);
    endSize = emitterValue(TL::EndSize);
    endSizeVar = emitterValue(TL::EndSizeVar);
    if (sameSize) {
        for (int i = start; i < end; ++i)
            p.size[i] =
                i > start ? p.size[start] : std::max(0.f, startSize + startSizeVar * random.next());
    } else if (unvaried(startSize, startSizeVar)) {
        random.skip(end - start);
        std::fill(p.size + start, p.size + end, std::max(0.f, startSize));
    } else {
        const float* r = drawRandom(random, end - start) - start;
        for (int i = start; i < end; ++i)
            p.size[i] = std::max(0.f, startSize + startSizeVar * r[i]);
    }
    // -1 is compared before variance is applied and means that the size never changes. Neither
    // case takes draws.
    if (endSize == -1 || keep) {
        for (int i = start; i < end; ++i) p.deltaSize[i] = 0;
        return;
    }
    if (unvaried(endSize, endSizeVar)) {
        random.skip(end - start);
        const float to = std::max(0.f, endSize);
        for (int i = start; i < end; ++i)
            p.deltaSize[i] = perSecond(p.size[i], to, p.timeToLive[i]);
        return;
    }
    const float* r = drawRandom(random, end - start) - start;
    for (int i = start; i < end; ++i) {
        // Negative sizes are held to 0 before the rate is made: from 20 to 50 over 1.5 seconds is
        // 20 per second.
        float to = std::max(0.f, endSize + endSizeVar * r[i]);
        p.deltaSize[i] = perSecond(p.size[i], to, p.timeToLive[i]);
    }
}

// 11. Gravity mode: accelerations, directions and speeds; what child emitters inherit.
void ParticleSystemExtend::emitDirections(int start, int end, ParticleRandom& random) {
    ParticleDataExtend& p = particleData;
    speed = emitterValue(TL::Speed);
    speedVar = emitterValue(TL::SpeedVar);
    radialAccel = emitterValue(TL::RadialAccel);
    radialAccelVar = emitterValue(TL::RadialAccelVar);
    tangentialAccel = emitterValue(TL::TangentialAccel);
    tangentialAccelVar = emitterValue(TL::TangentialAccelVar);
    // Both accelerations must be fixed to skip drawing, because their draws are interleaved in
    // pairs.
    if (unvaried(radialAccel, radialAccelVar) && unvaried(tangentialAccel, tangentialAccelVar)) {
        random.skip(2 * (end - start));
        std::fill(p.radialAccel + start, p.radialAccel + end, radialAccel);
        std::fill(p.tangentialAccel + start, p.tangentialAccel + end, tangentialAccel);
    } else {
        const float* accel = drawRandom(random, 2 * (end - start)) - 2 * start;
        for (int i = start; i < end; ++i) {
            p.radialAccel[i] = radialAccel + radialAccelVar * accel[2 * i];
            p.tangentialAccel[i] = tangentialAccel + tangentialAccelVar * accel[2 * i + 1];
        }
    }
    const bool even = extendData && extendData->evenSpread;
    // This path fits only when direction and speed come from the emitter's own settings and no
    // child may need them; everything else goes through the slower loop below.
    if (!even && !inheritAngle && !inheritSpeed && childEmitters.empty()) {
        // The common case, pass by pass: per particle a direction and a speed drawn.
        const float* r = drawRandom(random, 2 * (end - start)) - 2 * start;
        for (int i = start; i < end; ++i) {
            const float degrees = angle + angleVar * r[2 * i];
            const float v = speed + speedVar * r[2 * i + 1];
            float sine, cosine;
            particle_math::sinCosDegrees(degrees, sine, cosine);
            p.dirX[i] = cosine * v;
            p.dirY[i] = sine * v;
        }
        // Replaces the rotation from the spin step, which has to run earlier; deltaRotation stays.
        // The angle is taken from the velocity, so a negative speed also turns the picture round.
        // A direction of 90 degrees gives a rotation of -90.
        if (rotationIsDir)
            for (int i = start; i < end; ++i)
                p.rotation[i] = -std::atan2(p.dirY[i], p.dirX[i]) / kRadiansPerDegree;
        return;
    }
    float first = 0, step = 0, jitter = 0;
    if (even) {
        float a = angle + angleVar * random.next();
        float spread = emitterValue(TL::SpreadAngle);
        if (spread > 0 && end > start) {
            // The fan starts at a - spread and stops one step short of a + spread. For a = 90, a
            // spread of 180 and 4 particles, the step is 90 and the directions are -90, 0, 90 and
            // 180; the next would be 270, the same as the first.
            step = 2 * spread / static_cast<float>(end - start);
            first = a - spread;
        } else {
            first = a;
        }
        jitter = emitterValue(TL::SpreadJitter);
    }
    for (int i = start; i < end; ++i) {
        float degrees, v;  // direction, speed
        if (even) {
            degrees = first + static_cast<float>(i - start) * step + jitter * random.next();
            v = speed + speedVar * random.next();
        } else {
            // inheritedAngle is in radians and is converted for sinCosDegrees. Inherited values
            // take no draw. With an even spread both inherited values are ignored.
            degrees = inheritAngle ? inheritedAngle / kRadiansPerDegree
                                   : angle + angleVar * random.next();
            v = inheritSpeed ? inheritedSpeed : speed + speedVar * random.next();
        }
        // An inherited angle is passed on as it came, without the rounding of a trip through
        // degrees and back.
        const float d = (inheritAngle && !even) ? inheritedAngle : degrees * kRadiansPerDegree;
        float sine, cosine;
        particle_math::sinCosDegrees(degrees, sine, cosine);
        p.dirX[i] = cosine * v;
        p.dirY[i] = sine * v;
        if (rotationIsDir) p.rotation[i] = -std::atan2(p.dirY[i], p.dirX[i]) / kRadiansPerDegree;
        // Children are set up here, before addParticles lets them resume, so their first particles
        // already follow the carrier. The speed handed on is the drawn one, not the setting.
        for (auto& entry : childEmitters) {
            auto& children = entry.second;
            if (i >= static_cast<int>(children.size())) continue;
            ParticleSystemExtend* child = children[static_cast<size_t>(i)];
            if (!child->extendData) continue;
            if (child->extendData->childInheritsAngle) {
                child->inheritAngle = true;
                child->inheritedAngle = d;
            }
            if (child->extendData->childInheritsSpeed) {
                child->inheritSpeed = true;
                child->inheritedSpeed = v;
            }
        }
    }
}
