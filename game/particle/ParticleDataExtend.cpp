/*
 * Keeps the particle arrays in one zeroed heap block and moves particles within them. forEachArray
 * is the single list of the arrays, used to place, clear and copy them. moveParticles does less
 * work than copyParticle: `_written` and `_uniform` tell it which arrays a move would not change.
 * Writers must therefore keep calling markWritten() and noteBirths(), or a move would leave values
 * behind.
 */
#include "game/particle/ParticleDataExtend.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace {

// The arrays in declaration order, as 4-byte element pointers.
template <typename Data, typename Visit>
void forEachArray(Data& d, Visit visit) {
    // Must name exactly kArrayCount members, since init() sizes the block by that number; one left
    // out would stay null. They are passed as lvalues so that a visitor can set the pointers.
    visit(d.prevX), visit(d.prevY), visit(d.posX), visit(d.posY), visit(d.startPosX);
    visit(d.startPosY), visit(d.colorR), visit(d.colorG), visit(d.colorB), visit(d.colorA);
    visit(d.deltaColorR), visit(d.deltaColorG), visit(d.deltaColorB), visit(d.deltaColorA);
    visit(d.sizeX), visit(d.sizeY), visit(d.deltaSizeX), visit(d.deltaSizeY), visit(d.size);
    visit(d.deltaSize), visit(d.rotation), visit(d.deltaRotation), visit(d.timeToLive);
    visit(d.prevTimeToLive), visit(d.totalLife), visit(d.atlasIndex), visit(d.frameIndex);
    visit(d.frameTimer), visit(d.dirX), visit(d.dirY), visit(d.radialAccel);
    visit(d.tangentialAccel), visit(d.angle), visit(d.degreesPerSecond), visit(d.radius);
    visit(d.deltaRadius);
}

constexpr size_t kAlign = 64;

}  // namespace

bool ParticleDataExtend::init(int count) {
    if (count < 0) return false;
    // Each array is padded to a whole number of cache lines.
    size_t stride = (static_cast<size_t>(count) * 4 + kAlign - 1) / kAlign * kAlign;
    // 100 particles take 400 bytes, so the stride is 448 and the block 448 * 36 + 64 = 16192. The
    // extra 64 leave room to shift the start to a boundary.
    size_t bytes = stride * kArrayCount + kAlign;
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[bytes]);
    if (!block) return false;  // the old arrays stay
    // The old arrays go only now that the new block exists. release() also resets `_block`, so it
    // has to come before the move.
    release();
    _block = std::move(block);
    std::memset(_block.get(), 0, bytes);
    auto base = reinterpret_cast<uintptr_t>(_block.get());
    // A base 16 bytes past a boundary moves up by 48; the outer % turns 64 into 0 for a base
    // already on one.
    unsigned char* at = _block.get() + ((kAlign - base % kAlign) % kAlign);
    forEachArray(*this, [&](auto*& array) {
        array = reinterpret_cast<std::remove_reference_t<decltype(array)>>(at);
        at += stride;
    });
    maxCount = count;
    _written = _uniform = 0;
    return true;
}

void ParticleDataExtend::release() {
    forEachArray(*this, [](auto*& array) { array = nullptr; });
    _block.reset();
    maxCount = 0;
    _written = _uniform = 0;
}

void ParticleDataExtend::copyParticle(int dst, int src) {
    forEachArray(*this, [&](auto* array) { array[dst] = array[src]; });
}

void ParticleDataExtend::moveParticles(const int* to, const int* from, int count) {
    // The arrays to move, as bytes: every element is 4 bytes wide.
    unsigned char* arrays[kArrayCount];
    int n = 0;
    auto add = [&](auto* array) { arrays[n++] = reinterpret_cast<unsigned char*>(array); };
    auto addIf = [&](unsigned group, auto... list) {
        if (_written & group) (add(list), ...);
    };
    add(posX), add(posY);
    add(colorR), add(colorG), add(colorB), add(colorA);
    add(deltaColorR), add(deltaColorG), add(deltaColorB), add(deltaColorA);
    add(size), add(deltaSize), add(rotation), add(deltaRotation);
    add(timeToLive), add(totalLife);
    add(dirX), add(dirY);
    // Same order as in noteBirths(), because bit k of `_uniform` stands for entry k in both.
    float* birthOnly[] = {startPosX, startPosY, radialAccel, tangentialAccel};
    for (int k = 0; k < 4; ++k)
        if (!(_uniform & (1u << k))) add(birthOnly[k]);
    addIf(kRadiusArrays, angle, degreesPerSecond, radius, deltaRadius);
    addIf(kSizeXYArrays, sizeX, sizeY, deltaSizeX, deltaSizeY);
    addIf(kFrameArrays, frameIndex, frameTimer);
    addIf(kAtlasArray, atlasIndex);
    // Particle by particle: the slots of both sides advance through every array together.
    for (int k = 0; k < count; ++k) {
        const size_t dst = static_cast<size_t>(to[k]) * 4, src = static_cast<size_t>(from[k]) * 4;
        for (int a = 0; a < n; ++a) std::memcpy(arrays[a] + dst, arrays[a] + src, 4);
    }
}

void ParticleDataExtend::noteBirths(int start, int end) {
    // Slot 0 is in use once anything is: its value is the one to match.
    float* birthOnly[] = {startPosX, startPosY, radialAccel, tangentialAccel};
    for (int k = 0; k < 4; ++k) {
        const unsigned bit = 1u << k;
        const float* array = birthOnly[k];
        // Once slots differ, new births alone cannot prove them equal again; only births from slot
        // 0 start the comparison afresh.
        if (start > 0 && !(_uniform & bit)) continue;
        uint32_t first, differs = 0;
        std::memcpy(&first, array, sizeof first);
        for (int i = start; i < end; ++i) {
            uint32_t value;
            std::memcpy(&value, array + i, sizeof value);
            // Works on bits, so 0.0 and -0.0 count as different; one mismatch is enough to leave a
            // bit set.
            differs |= value ^ first;
        }
        _uniform = differs == 0 ? _uniform | bit : _uniform & ~bit;
    }
}
