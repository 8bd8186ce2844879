// The particles of one emitter as parallel arrays (one dense array per property), so that each
// pass of the update streams only the properties it needs. Alive particles always occupy slots
// 0 .. count - 1; a dead one is replaced by the last (copyParticle).
#pragma once

#include <cstddef>
#include <memory>

struct ParticleDataExtend {
    // Positions are in the emitter's space; colours 0..1 with per-second changes; sizes and their
    // per-second changes; rotation in degrees (per second); lives in seconds; angles in radians.
    float* prevX = nullptr;
    float* prevY = nullptr;
    float* posX = nullptr;
    float* posY = nullptr;
    float* startPosX = nullptr;
    float* startPosY = nullptr;
    float* colorR = nullptr;
    float* colorG = nullptr;
    float* colorB = nullptr;
    float* colorA = nullptr;
    float* deltaColorR = nullptr;
    float* deltaColorG = nullptr;
    float* deltaColorB = nullptr;
    float* deltaColorA = nullptr;
    float* sizeX = nullptr;
    float* sizeY = nullptr;
    float* deltaSizeX = nullptr;
    float* deltaSizeY = nullptr;
    float* size = nullptr;
    float* deltaSize = nullptr;
    float* rotation = nullptr;
    float* deltaRotation = nullptr;
    float* timeToLive = nullptr;
    float* prevTimeToLive = nullptr;
    float* totalLife = nullptr;
    int* atlasIndex = nullptr;
    int* frameIndex = nullptr;
    int* frameTimer = nullptr;
    float* dirX = nullptr;
    float* dirY = nullptr;
    float* radialAccel = nullptr;
    float* tangentialAccel = nullptr;
    float* angle = nullptr;
    float* degreesPerSecond = nullptr;
    float* radius = nullptr;
    float* deltaRadius = nullptr;
    int maxCount = 0;

    static constexpr int kArrayCount = 36;

    ParticleDataExtend() = default;
    ~ParticleDataExtend() { release(); }
    ParticleDataExtend(const ParticleDataExtend&) = delete;
    ParticleDataExtend& operator=(const ParticleDataExtend&) = delete;

    // Allocates every array for `count` particles, zero-filled, in place of the old ones.
    // False, with the old arrays kept, when memory cannot be had or count is negative.
    bool init(int count);
    void release();
    // Element `src` of every array to `dst`.
    void copyParticle(int dst, int src);

    // The arrays that only some emitters write: radius mode's, separate width and height,
    // frame animation, atlas numbering. Whoever writes one of them marks its group written; a
    // group not written since init holds zeros only.
    enum ArrayGroup : unsigned {
        kRadiusArrays = 1u << 0,  // angle, degreesPerSecond, radius, deltaRadius
        kSizeXYArrays = 1u << 1,  // sizeX, sizeY, deltaSizeX, deltaSizeY
        kFrameArrays = 1u << 2,   // frameIndex, frameTimer
        kAtlasArray = 1u << 3,    // atlasIndex
    };
    void markWritten(unsigned groups) { _written |= groups; }

    // The arrays that only births write: the start positions and the accelerations. While one
    // of them holds the same value (bit for bit) in every slot in use, moving particles within it
    // changes nothing. Each birth of slots start .. end - 1 is reported here, after it is made.
    void noteBirths(int start, int end);
    // Element from[k] to to[k], for k < count, in every array but the groups that hold zeros
    // only and the previous positions and lives (prevX, prevY, prevTimeToLive), which the frame
    // sets anew after its dead are gone; no slot may be both read and written.
    void moveParticles(const int* to, const int* from, int count);

  private:
    // One block for all arrays; each array starts on a 64-byte boundary.
    std::unique_ptr<unsigned char[]> _block;
    unsigned _written = 0;
    unsigned _uniform = 0;  // bit k: the k-th array of noteBirths holds one value
};
