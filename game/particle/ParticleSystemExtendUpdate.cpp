// The emitter's frame: the registry of running emitters (in the current ParticleRuntime) and the
// per-frame step: emission and cycle, events on both clocks, ageing and deaths with their death
// groups, motion in gravity or radius mode, colour, size and spin, and the hand-off to the
// quads. A steady frame allocates nothing.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleGroup.h"
#include "game/particle/ParticleSystemExtend.h"

namespace {

using TL = ExtendParticleData;
constexpr float kDegreesPerRadian = 180.f / 3.14159265358979323846f;
constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.f;

// The integer part of v, 0 for NaN, saturated at the int range.
int toInt(float v) {
    // Only a NaN differs from itself. It has to leave here, since both comparisons below are false
    // for it and casting it, like any value outside the int range, is undefined.
    if (!(v == v)) return 0;
    if (v >= 2147483520.f) return INT_MAX;
    if (v <= -2147483520.f) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

// --- Registry -----------------------------------------------------------------------------------

void ParticleSystemExtend::onEnter() {
    scheduleUpdateWithPriority(1);
    Node::onEnter();
    ParticleRuntime::current().__allInstances.push_back(this);
    retain();
}

void ParticleSystemExtend::onExit() {
    unscheduleUpdate();
    Node::onExit();
    std::vector<ParticleSystemExtend*>& all = ParticleRuntime::current().__allInstances;
    auto it = std::find(all.begin(), all.end(), this);
    if (it == all.end()) return;
    all.erase(it);
    release();
}

// --- Time lines on the particle clock ----------------------------------------------------------

float ParticleSystemExtend::particleValue(int type, int i) {
    const float total = particleData.totalLife[i];
    return checkers[type].getTimeLineValue(total - particleData.timeToLive[i], total);
}

// Tells whether one value serves the whole pool, so that callers can read the line once instead of
// once per particle. A missing or empty line counts as constant 0, which is why the alpha code
// tests for the line first. On false, value is merely the first point's y. A NaN point differs
// even from itself and leads to the per-particle way.
bool ParticleSystemExtend::particleLineIsConstant(int type, float& value) const {
    const TL::TimeLine* line = checkers[type].line;
    value = 0;
    if (!line || line->points.empty()) return true;
    value = line->points.front().y;
    for (const engine::Vec2& point : line->points)
        if (point.y != value) return false;
    return true;
}

// --- Events ------------------------------------------------------------------------------------

void ParticleSystemExtend::prepareEventTransforms() {
    if (eventTransformsReady) return;
    eventNodeToWorld = getNodeToWorldTransform();
    const engine::Node* space = owner ? owner->getParent() : nullptr;
    eventOwnerHasParent = space != nullptr;
    if (space) eventWorldToOwnerSpace = space->getWorldToNodeTransform();
    eventTransformsReady = true;
}

// Due are the events after p0 up to and including p1; at the start of a clock (p0 = 0) an event
// at 0 is due too. An event on the boundary between two frames therefore fires once.
void ParticleSystemExtend::dispatchEvents(const std::vector<EventData>& events, float p0, float p1,
                                          float px, float py) {
    // Both searches need the events sorted by ascending time. With p0 = 10 and p1 = 20,
    // upper_bound skips an event at 10, which belonged to the frame before, and the loop still
    // takes one at 20.
    auto first = p0 <= 0 ? std::lower_bound(events.begin(), events.end(), p0,
                                            [](const EventData& e, float p) { return e.time < p; })
                         : std::upper_bound(events.begin(), events.end(), p0,
                                            [](float p, const EventData& e) { return p < e.time; });
    for (auto it = first; it != events.end() && it->time <= p1; ++it) {
        const int type = toInt(it->type);
        auto handler = manager->eventHandlers.find(type);
        if (handler == manager->eventHandlers.end() || !handler->second) continue;
        float x = 0, y = 0;
        // The point goes from the emitter's space to the world and on into the owner's parent, the
        // space the owner's own position is given in. Sound events, and emitters without an owner,
        // pass 0, 0.
        if (owner && type != PARTICLE_EVENT_SOUND) {
            prepareEventTransforms();
            engine::Vec2 world = eventNodeToWorld.transformPoint(engine::Vec2(px, py));
            engine::Vec2 local =
                eventOwnerHasParent ? eventWorldToOwnerSpace.transformPoint(world) : world;
            x = local.x;
            y = local.y;
        }
        handler->second(type, it->text, it->intValue, it->floatValue, it->text2, this, owner, x, y);
    }
}

// --- The frame ---------------------------------------------------------------------------------

void ParticleSystemExtend::update(float delta) {
    const ParticleRuntime& runtime = ParticleRuntime::current();
    if (runtime.allPause_ && runtime.pauseStepTime_ < 1) return;
    if (!extendData) return;
    const float dt = runtime.globleTimeScale_ * delta;
    eventTransformsReady = false;
    if (active) emitAndCycle(dt);
    ageAndFireEvents(dt);
    removeDeadParticles();
    // The next frame's event clock starts where this one ends.
    ParticleDataExtend& p = particleData;
    for (int i = 0; i < particleCount; ++i) p.prevTimeToLive[i] = p.timeToLive[i];
    if (finishIfDone()) return;
    if (emitterMode == MODE_RADIUS)
        moveRadiusMode(dt);
    else
        moveGravityMode(dt);
    evolveColorSizeSpin(dt);
    updateParticleQuads();
    transformSystemDirty = false;
}

void ParticleSystemExtend::emitAndCycle(float dt) {
    const int cap = std::min(
        allocatedParticles,
        toInt(emitterValue(TL::MaxCount) * ParticleRuntime::current().__totalParticleCountFactor));
    const int free = allocatedParticles - particleCount;
    if (continuousEmission) {
        emissionRate = static_cast<float>(cap) / life;
        if (emissionRate > 0) {
            const float interval = 1.f / emissionRate;
            if (free > 0) emitCounter = std::max(0.f, emitCounter + dt);
            float want = 0;
            if (free > 0) want = interval > 0 ? emitCounter / interval : static_cast<float>(free);
            if (!(want < static_cast<float>(free))) want = static_cast<float>(free);
            int n = toInt(want);
            if (free > 0 && n < 1 && elapsed <= 0) n = 1;
            if (n >= 1) {
                addParticles(n);
                emitCounter -= interval * static_cast<float>(n);
            }
        }
    } else {
        const int n = std::min(free, cap);
        if (checkers[TL::BurstInterval].line) {
            const float interval = emitterValue(TL::BurstInterval);
            if (n >= 1 && burstTimer >= interval) {
                addParticles(n);
                burstTimer = 0;
            } else {
                burstTimer += dt;
            }
        } else {
            if (n >= 1) addParticles(n);
            burstTimer += dt;
        }
    }
    elapsed = std::max(0.f, elapsed + dt);
    if (!paused && duration > 0 && !extendData->emitterEvents.empty())
        dispatchEvents(extendData->emitterEvents, prevElapsed * 100.f / duration,
                       elapsed * 100.f / duration, 0, 0);
    if (elapsed > duration) {
        if (loopForever) {
            elapsed = 0;
            emitCounter = 0;
            burstTimer = 0;
        } else {
            if (!paused) {
                ++loopCounter;
                elapsed = 0;
                burstTimer = 0;
            }
            if (loopCounter >= loopCount) pauseEmissions();
        }
    }
    prevElapsed = elapsed;
}

void ParticleSystemExtend::ageAndFireEvents(float dt) {
    ParticleDataExtend& p = particleData;
    const int count = particleCount;
    for (int i = 0; i < count; ++i) p.timeToLive[i] -= dt;
    const std::vector<EventData>& events = extendData->particleEvents;
    if (!events.empty()) {
        for (int i = 0; i < count; ++i) {
            const float total = p.totalLife[i];
            // A particle born without life plays its whole clock in its only frame.
            float p0 = 0, p1 = 100;
            // With a life of 2 s, 1.5 s left before and 1.4 s now, the window is 25 to 30. A dying
            // particle reaches 100 or more, so an event at 100 fires before the slot is cleared.
            if (total > 0) {
                p0 = (total - p.prevTimeToLive[i]) * 100.f / total;
                p1 = (total - p.timeToLive[i]) * 100.f / total;
            }
            dispatchEvents(events, p0, p1, p.posX[i], p.posY[i]);
        }
    }
}

void ParticleSystemExtend::pauseChildrenOf(int i) {
    for (auto& entry : childEmitters)
        if (i < static_cast<int>(entry.second.size()))
            entry.second[static_cast<size_t>(i)]->pauseEmissions();
}

void ParticleSystemExtend::spawnDeathGroup(int i) {
    if (extendData->deathGroupName.empty() || !manager) return;
    auto record = manager->groups.find(extendData->deathGroupName);
    if (record == manager->groups.end()) {
        if (!deathGroupMissingLogged)
            engine::log("particle: %s: death group \"%s\" is not in the effect file",
                        namePath.c_str(), extendData->deathGroupName.c_str());
        deathGroupMissingLogged = true;
        return;
    }
    ParticleGroup* group = ParticleGroup::createSpawned(record->second, this);
    if (!group) return;  // beyond the bounds of spawned groups (logged)
    // The position is read from slot i, so a caller has to spawn the group before another particle
    // is copied there.
    addChild(group);
    group->setCameraMask(getCameraMask(), true);
    group->setPosition(particleData.posX[i], particleData.posY[i]);
}

void ParticleSystemExtend::removeDeadParticles() {
    // The fast way is tried only when a death has no side effects. It refuses before moving
    // anything, so the one-by-one way then starts from an untouched pool.
    const bool deathGroups = manager && !extendData->deathGroupName.empty();
    if (deathGroups || !childEmitters.empty() || !closeUpDeadParticles())
        removeDeadParticlesOneByOne();
}

// Dead particles leave by taking the last alive one into their slot: the k-th dead slot from the
// front takes the k-th alive particle from the back as long as that one lies behind it. Without
// death groups and child emitters that is all a death does, so the slots are found in one pass
// without branches and the particles move array by array.
bool ParticleSystemExtend::closeUpDeadParticles() {
    const int count = particleCount;
    const float* life = particleData.timeToLive;
    int survivors = 0, deaths = 0;
    for (int i = 0; i < count; ++i) {
        survivors += life[i] > 0;
        deaths += life[i] <= 0;
    }
    // A NaN life counts as dead where the one-by-one rule reaches its slot, but as alive where
    // that rule takes it from the back: only that rule knows where it ends up.
    if (survivors + deaths != count) return false;
    if (deaths == 0) return true;
    // The dead before `survivors` take the alive from `survivors` on, as many of each.
    // One buffer for every emitter of the thread, as for the random draws.
    thread_local std::vector<int> slots;
    if (slots.size() < static_cast<size_t>(count)) slots.resize(static_cast<size_t>(count));
    int* holes = slots.data();
    int moves = 0;
    // Each index is written, but the counter advances only past a dead slot, so other entries are
    // overwritten. Lives 1, 0, 1, 0, 1 give three survivors, hole 1 and mover 4: slot 4 moves to
    // slot 1.
    for (int i = 0; i < survivors; ++i) {
        holes[moves] = i;
        moves += life[i] <= 0;
    }
    // The movers follow the holes in the same buffer. There are at most as many holes as
    // survivors, and the loop below runs once per death, so both lists fit in count entries.
    int* movers = holes + moves;
    int found = 0;
    for (int i = count - 1; i >= survivors; --i) {
        movers[found] = i;
        found += life[i] > 0;
    }
    particleData.moveParticles(holes, movers, moves);
    particleCount = survivors;
    return true;
}

// The same one death at a time, for death groups (each dead particle spawns its own exactly
// once, in this order) and child emitters (each slot's children move with the particle).
void ParticleSystemExtend::removeDeadParticlesOneByOne() {
    ParticleDataExtend& p = particleData;
    for (int i = 0; i < particleCount; ++i) {
        if (p.timeToLive[i] > 0) continue;
        spawnDeathGroup(i);
        while (particleCount - 1 >= 1 && p.timeToLive[particleCount - 1] <= 0) {
            const int j = particleCount - 1;
            pauseChildrenOf(j);
            if (j != i) spawnDeathGroup(j);
            --particleCount;
        }
        if (i < particleCount) {
            const int last = particleCount - 1;
            p.copyParticle(i, last);
            for (auto& entry : childEmitters) {
                auto& children = entry.second;
                if (i < static_cast<int>(children.size()))
                    children[static_cast<size_t>(i)]->pauseEmissions();
                if (i != last && last < static_cast<int>(children.size()))
                    std::swap(children[static_cast<size_t>(i)],
                              children[static_cast<size_t>(last)]);
            }
            --particleCount;
        }
    }
}

bool ParticleSystemExtend::finishIfDone() {
    const bool played = !loopForever && elapsed > duration && loopCounter >= loopCount;
    // A stopped emitter ends too once its particles are gone.
    const bool stopped = !active;
    if (particleCount != 0 || !(played || stopped)) return false;
    // Both callbacks run while the emitter is still in the tree. Without removeWhenFinished it
    // stays there, no longer updated.
    unscheduleUpdate();
    if (onFinished) onFinished();
    if (extendData->removeWhenFinished) {
        if (onRemoved) onRemoved();
        removeFromParentAndCleanup(true);
    }
    return true;
}

void ParticleSystemExtend::moveRadiusMode(float dt) {
    ParticleDataExtend& p = particleData;
    const int count = particleCount;
    p.markWritten(ParticleDataExtend::kRadiusArrays);
    // The angle goes unconverted into cos and sin below, so angle and degreesPerSecond must be in
    // radians here, whatever the name says.
    for (int i = 0; i < count; ++i) p.angle[i] += p.degreesPerSecond[i] * dt;
    float scale;
    if (particleLineIsConstant(TL::SpeedScale, scale)) {
        const float k = dt * scale / 100.f;
        for (int i = 0; i < count; ++i) p.radius[i] += p.deltaRadius[i] * k;
    } else {
        for (int i = 0; i < count; ++i)
            p.radius[i] += p.deltaRadius[i] * dt * particleValue(TL::SpeedScale, i) / 100.f;
    }
    const float flip = static_cast<float>(yCoordFlipped);
    for (int i = 0; i < count; ++i) {
        // Saved before the new position overwrites it, because the quads take the heading from the
        // difference. Angle 0 with radius 10 lands at x = -10.
        p.prevX[i] = p.posX[i];
        p.prevY[i] = p.posY[i];
        p.posX[i] = -std::cos(p.angle[i]) * p.radius[i];
        p.posY[i] = -std::sin(p.angle[i]) * p.radius[i] * flip;
    }
    for (auto& entry : childEmitters) {
        auto& children = entry.second;
        const int n = std::min(count, static_cast<int>(children.size()));
        for (int i = 0; i < n; ++i)
            children[static_cast<size_t>(i)]->setPosition(p.posX[i], p.posY[i]);
    }
}

void ParticleSystemExtend::moveGravityMode(float dt) {
    ParticleDataExtend& p = particleData;
    const int count = particleCount;
    gravity = engine::Vec2(emitterValue(TL::GravityX), emitterValue(TL::GravityY));
    const float ra = emitterValue(TL::RadialAccelScale) / 100.f;
    const float ta = emitterValue(TL::TangentialAccelScale) / 100.f;
    const float gx = gravity.x, gy = gravity.y;

    // Accelerations: radial along the unit position, tangential a quarter turn counter-clockwise.
    float* __restrict dirX = p.dirX;
    float* __restrict dirY = p.dirY;
    const float* __restrict posX = p.posX;
    const float* __restrict posY = p.posY;
    const float* __restrict radial = p.radialAccel;
    const float* __restrict tangential = p.tangentialAccel;
    for (int i = 0; i < count; ++i) {
        const float x = posX[i], y = posY[i];
        const float length = std::sqrt(x * x + y * y);
        // At the origin there is no direction: below the threshold the unit vector becomes zero,
        // gravity alone acts, and 1 / length stays finite.
        const float inv = length >= 2e-37f ? 1.f / length : 0.f;
        const float nx = x * inv, ny = y * inv;
        const float r = radial[i] * ra, t = tangential[i] * ta;
        // At (3, 4) the unit vector is (0.6, 0.8): a radial 10 adds (6, 8) and a tangential 10
        // adds (-8, 6), each times dt.
        dirX[i] += (gx + nx * r - ny * t) * dt;
        dirY[i] += (gy + ny * r + nx * t) * dt;
    }
    if (rotationIsDir)
        for (int i = 0; i < count; ++i)
            p.rotation[i] = -std::atan2(dirY[i], dirX[i]) * kDegreesPerRadian;

    // The turn over life: the heading falls by v degrees in every update.
    if (checkers[TL::TurnOverLife].line) {
        float v;
        const bool constant = particleLineIsConstant(TL::TurnOverLife, v);
        const float c0 = std::cos(v * kRadiansPerDegree), s0 = std::sin(v * kRadiansPerDegree);
        for (int i = 0; i < count; ++i) {
            float c = c0, s = s0;
            if (!constant) {
                const float turn = particleValue(TL::TurnOverLife, i);
                // A NaN turn would spoil the velocity for the rest of the particle's life, so it
                // counts as no turn.
                if (turn == 0 || std::isnan(turn)) continue;
                c = std::cos(turn * kRadiansPerDegree);
                s = std::sin(turn * kRadiansPerDegree);
            } else if (v == 0 || std::isnan(v)) {
                break;
            }
            const float x = dirX[i], y = dirY[i];
            // Both lines need the old velocity, hence the copies. A turn of 90 takes (1, 0) to (0,
            // -1), which is clockwise.
            dirX[i] = x * c + y * s;
            dirY[i] = -x * s + y * c;
        }
    }

    const float flip = static_cast<float>(yCoordFlipped);
    float scale;
    float* __restrict outX = p.posX;
    float* __restrict outY = p.posY;
    float* __restrict prevX = p.prevX;
    float* __restrict prevY = p.prevY;
    // The velocity is the one just updated above, and the scale is a percentage: dir 20, a step of
    // 0.05 s, flip 1 and scale 50 move the particle by 0.5.
    if (particleLineIsConstant(TL::SpeedScale, scale)) {
        const float k = dt * flip * scale / 100.f;
        for (int i = 0; i < count; ++i) {
            prevX[i] = outX[i];
            prevY[i] = outY[i];
            outX[i] += dirX[i] * k;
            outY[i] += dirY[i] * k;
        }
    } else {
        for (int i = 0; i < count; ++i) {
            const float k = dt * flip * particleValue(TL::SpeedScale, i) / 100.f;
            prevX[i] = outX[i];
            prevY[i] = outY[i];
            outX[i] += dirX[i] * k;
            outY[i] += dirY[i] * k;
        }
    }
    for (auto& entry : childEmitters) {
        auto& children = entry.second;
        const int n = std::min(count, static_cast<int>(children.size()));
        for (int i = 0; i < n; ++i)
            children[static_cast<size_t>(i)]->setPosition(p.posX[i], p.posY[i]);
    }
}

void ParticleSystemExtend::evolveColorSizeSpin(float dt) {
    ParticleDataExtend& p = particleData;
    const int count = particleCount;
    float* channels[4] = {p.colorR, p.colorG, p.colorB, p.colorA};
    const float* deltas[4] = {p.deltaColorR, p.deltaColorG, p.deltaColorB, p.deltaColorA};
    for (int c = 0; c < 4; ++c) {
        float* __restrict out = channels[c];
        const float* __restrict delta = deltas[c];
        for (int i = 0; i < count; ++i) out[i] += delta[i] * dt;
    }
    // The line overrides the alpha the deltas gave. Its presence is tested first because a missing
    // line reads as constant 0, which would blank every particle. Values run on a 0 to 255 scale;
    // a negative or NaN one leaves the alpha alone.
    if (checkers[TL::AlphaOverLife].line) {
        float v;
        if (particleLineIsConstant(TL::AlphaOverLife, v)) {
            if (v >= 0)
                for (int i = 0; i < count; ++i) p.colorA[i] = v / 255.f;
        } else {
            for (int i = 0; i < count; ++i) {
                const float value = particleValue(TL::AlphaOverLife, i);
                if (value >= 0) p.colorA[i] = value / 255.f;
            }
        }
    }
    // A negative size would mirror the quad, so shrinking stops at 0: size 3 with delta -40 over
    // 0.1 s would be -1. With 0 as the first argument, max also turns a NaN into 0.
    auto grow = [count, dt](float* __restrict size, const float* __restrict delta) {
        for (int i = 0; i < count; ++i) size[i] = std::max(0.f, size[i] + delta[i] * dt);
    };
    if (separateSizeXY) {
        p.markWritten(ParticleDataExtend::kSizeXYArrays);
        grow(p.sizeX, p.deltaSizeX);
        grow(p.sizeY, p.deltaSizeY);
    } else {
        grow(p.size, p.deltaSize);
    }
    float* __restrict rotation = p.rotation;
    const float* __restrict spin = p.deltaRotation;
    for (int i = 0; i < count; ++i) rotation[i] += spin[i] * dt;
}
