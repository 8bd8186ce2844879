// Birth of particles: zones, colours, sizes, directions, and when emission happens.
#include <cmath>

#include "EmitterFixtures.h"
#include "game/particle/ParticleMath.h"
#include "game/particle/ParticleRandom.h"

namespace fxtest {
namespace {

constexpr float kPi = 3.14159265358979f;

// Most tests here call addParticles directly, so no frame runs between birth and check, and the
// arrays still hold the values a particle was born with. SetUp seeds the random generators with a
// fixed number, so the spread checks see the same draws in each run.
class Emission : public ParticleTest {};

// Width and height are full extents around the emitter's origin: 100 by 40 allows x from -50 to 50
// and y from -20 to 20. The check is a plain function pointer, so its lambdas can't capture
// anything and repeat the half extents as literals.
struct ZoneCase {
    const char* name;
    int shape;
    bool edge;
    float width, height;
    // Whether (x, y) is where the zone may put a particle.
    bool (*inside)(float x, float y);
};

TEST_F(Emission, EveryZonePutsParticlesWhereItSays) {
    const ZoneCase cases[] = {
        {"rectangle", 0, false, 100, 40,
         [](float x, float y) { return std::fabs(x) <= 50 && std::fabs(y) <= 20; }},
        {"rectangle outline", 0, true, 100, 40,
         [](float x, float y) {
             // A point counts as on a side when one coordinate sits at its half extent and the
             // other stays within its own. The tolerance absorbs float rounding, and a corner
             // satisfies both tests.
             bool onSide = std::fabs(std::fabs(x) - 50) < 1e-3f && std::fabs(y) <= 20;
             bool onTop = std::fabs(std::fabs(y) - 20) < 1e-3f && std::fabs(x) <= 50;
             return onSide || onTop;
         }},
        {"rectangle outline of zero width", 0, true, 0, 10,
         [](float x, float y) { return x == 0 && std::fabs(y) <= 5; }},
        {"ellipse outline", 1, true, 100, 40,
         [](float x, float y) { return std::fabs(x * x / 2500 + y * y / 400 - 1) < 1e-3f; }},
        {"ellipse", 1, false, 100, 40,
         [](float x, float y) { return x * x / 2500 + y * y / 400 <= 1 + 1e-4f; }},
        {"ellipse outline of no size", 1, true, 0, 0,
         [](float x, float y) { return x == 0 && y == 0; }},
    };
    for (const ZoneCase& c : cases) {
        Effects fx;
        ExtendParticleData& d = fx.emitter("g", "e", 200);
        d.zoneShape = c.shape;
        d.zoneEdgeOnly = c.edge;
        constant(d, TL::ZoneWidth, c.width);
        constant(d, TL::ZoneHeight, c.height);
        auto* e = emitterIn(fx, "g\\main\\e");
        // Fills the whole pool in one call. The count is asserted first because the loop below
        // reads all 200 slots, and a slot without a birth holds no position worth checking.
        e->addParticles(200);
        ASSERT_EQ(e->particleCount, 200) << c.name;
        float spreadX = 0, spreadY = 0;
        for (int i = 0; i < 200; ++i) {
            float x = e->particleData.posX[i], y = e->particleData.posY[i];
            EXPECT_TRUE(c.inside(x, y)) << c.name << " at (" << x << ", " << y << ")";
            // A newborn's previous position must equal its position, or its first frame would see
            // a jump from wherever the slot's last particle was.
            EXPECT_EQ(e->particleData.prevX[i], x);
            EXPECT_EQ(e->particleData.prevY[i], y);
            spreadX = std::max(spreadX, std::fabs(x));
            spreadY = std::max(spreadY, std::fabs(y));
        }
        // The zone is used, not just respected.
        EXPECT_GE(spreadX, c.width * 0.5f * 0.9f) << c.name;
        // Some particle must reach 90 % of the half extent, here 18 of 20 for a height of 40. This
        // catches a zone that puts everything in the middle, which the inside checks would accept.
        // For a zero extent the limit is 0 and the check passes.
        EXPECT_GE(spreadY, c.height * 0.5f * 0.9f) << c.name;
    }
}

TEST_F(Emission, CustomZonePicksItsPointsAroundTheAnchorWithRowsMirrored) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 50);
    d.zoneShape = 2;
    d.zoneName = "logo";
    ParticleCustomCreateZoneData& zone = fx.m.customZones["logo"];
    zone.name = "logo";
    zone.anchorX = 10;
    zone.anchorY = 20;
    // A point packs x in the upper 16 bits and y in the lower 16. The particle is born at (x -
    // anchorX, anchorY - y), because rows count downwards while y grows upwards: (30, 5) with
    // anchor (10, 20) gives (20, 15).
    zone.points = {(30u << 16) | 5u, (10u << 16) | 20u};  // (30, 5) and the anchor itself
    auto* e = emitterIn(fx, "g\\main\\e");
    e->addParticles(50);
    int atAnchor = 0, atOther = 0;
    for (int i = 0; i < 50; ++i) {
        float x = e->particleData.posX[i], y = e->particleData.posY[i];
        if (x == 0 && y == 0)
            ++atAnchor;
        else if (x == 20 && y == 15)  // 20 right of the anchor, 15 rows above it
            ++atOther;
        else
            ADD_FAILURE() << "(" << x << ", " << y << ")";
    }
    // An even choice between two points gives about 25 births each. Asking for more than 5 proves
    // that both are picked without depending on the exact split.
    EXPECT_GT(atAnchor, 5);
    EXPECT_GT(atOther, 5);
}

TEST_F(Emission, MissingCustomZoneBearsParticlesAtTheOrigin) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 4);
    d.zoneShape = 2;
    // No entry of this name is put in customZones, so the lookup finds no points to choose from.
    d.zoneName = "nowhere";
    auto* e = emitterIn(fx, "g\\main\\e");
    // Leftovers of earlier particles in the pool must not leak into new ones.
    for (int i = 0; i < 4; ++i) e->particleData.posX[i] = e->particleData.posY[i] = 999;
    e->addParticles(4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e->particleData.posX[i], 0);
        EXPECT_EQ(e->particleData.posY[i], 0);
    }
}

TEST_F(Emission, ColourModesChooseWhichChannelsChange) {
    struct Case {
        int mode;
        bool rgbChanges, alphaChanges;
    } cases[] = {{0, true, true}, {1, false, false}, {2, false, true}, {3, true, false}};
    for (const Case& c : cases) {
        Effects fx;
        ExtendParticleData& d = fx.emitter("g", "e", 3);
        d.colorMode = c.mode;
        // Colour deltas are per second, so a full channel change of 1 over 2 s of life becomes
        // 0.5.
        constant(d, TL::Life, 2);
        for (int ch = 0; ch < 4; ++ch) {
            // The cast relies on the R, G, B and A time lines being consecutive enum values. Red
            // starts at 255 and blue ends at 255; the rest are 0, so green stays still in every
            // mode.
            constant(d, TL::TimeLineType(TL::StartColorR + ch), ch == 0 ? 255 : 0);
            constant(d, TL::TimeLineType(TL::EndColorR + ch), ch == 2 ? 255 : 0);
            constant(d, TL::TimeLineType(TL::StartColorVarR + ch), 0);
            constant(d, TL::TimeLineType(TL::EndColorVarR + ch), 0);
        }
        // Has to follow the loop, which has just set the starting alpha to 0. Alpha now runs from
        // 1 to 0, a delta of -0.5 where the mode lets it change.
        constant(d, TL::StartColorA, 255);
        auto* e = emitterIn(fx, "g\\main\\e");
        e->addParticles(3);
        const ParticleDataExtend& p = e->particleData;
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(p.colorR[i], 1) << c.mode;
            EXPECT_FLOAT_EQ(p.colorA[i], 1) << c.mode;
            // From red and opaque to blue and clear over 2 s.
            EXPECT_FLOAT_EQ(p.deltaColorR[i], c.rgbChanges ? -0.5f : 0) << c.mode;
            EXPECT_FLOAT_EQ(p.deltaColorB[i], c.rgbChanges ? 0.5f : 0) << c.mode;
            EXPECT_FLOAT_EQ(p.deltaColorG[i], 0) << c.mode;
            EXPECT_FLOAT_EQ(p.deltaColorA[i], c.alphaChanges ? -0.5f : 0) << c.mode;
        }
    }
}

TEST_F(Emission, OneColourPerCallWhenAsked) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 20);
    d.sameColorPerBurst = true;
    for (int ch = 0; ch < 4; ++ch) {
        constant(d, TL::TimeLineType(TL::StartColorR + ch), 128);
        // 128 with a variance of 127 spans 1 to 255, wide enough for two separate draws to differ
        // visibly.
        constant(d, TL::TimeLineType(TL::StartColorVarR + ch), 127);
    }
    auto* e = emitterIn(fx, "g\\main\\e");
    e->addParticles(10);
    // The second call appends to the first, so slots 0 to 9 share one colour and slots 10 to 19
    // share another.
    e->addParticles(10);
    const ParticleDataExtend& p = e->particleData;
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(p.colorR[i], p.colorR[0]);
        EXPECT_EQ(p.colorB[i], p.colorB[0]);
        EXPECT_EQ(p.colorR[10 + i], p.colorR[10]);
    }
    EXPECT_NE(p.colorR[0], p.colorR[10]);
}

TEST_F(Emission, SizesKeepOrChangeOverLife) {
    struct Case {
        float endSize;
        bool keep;
        // The start size is 10 and the life 2 s, so an end size of 30 grows by (30 - 10) / 2 = 10
        // a second. An end size of -1 means no change, as does keepStartSize.
        float delta;
    } cases[] = {{-1, false, 0}, {30, true, 0}, {30, false, 10}};
    for (const Case& c : cases) {
        Effects fx;
        ExtendParticleData& d = fx.emitter("g", "e", 2);
        constant(d, TL::Life, 2);
        constant(d, TL::EndSize, c.endSize);
        d.keepStartSize = c.keep;
        auto* e = emitterIn(fx, "g\\main\\e");
        e->addParticles(2);
        EXPECT_FLOAT_EQ(e->particleData.size[0], 10);
        EXPECT_FLOAT_EQ(e->particleData.deltaSize[0], c.delta) << c.endSize << c.keep;
    }
}

TEST_F(Emission, EvenSpreadDividesTheFanIntoEqualSteps) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 4);
    d.evenSpread = true;
    constant(d, TL::Angle, 90);
    constant(d, TL::SpreadAngle, 45);
    constant(d, TL::Speed, 10);
    auto* e = emitterIn(fx, "g\\main\\e");
    e->addParticles(4);
    // The fan runs from 90 - 45 to 90 + 45 degrees. Its 90 degrees are divided by the 4 particles,
    // a step of 22.5 starting at the lower edge, so the upper edge at 135 gets none.
    const float expected[] = {45, 67.5f, 90, 112.5f};
    for (int i = 0; i < 4; ++i) {
        float heading = std::atan2(e->particleData.dirY[i], e->particleData.dirX[i]) * 180 / kPi;
        EXPECT_NEAR(heading, expected[i], 1e-3f);
        EXPECT_NEAR(std::hypot(e->particleData.dirX[i], e->particleData.dirY[i]), 10, 1e-4f);
    }
}

TEST_F(Emission, SettingsWithoutSpreadStillUseUpTheirDraws) {
    // Every setting of a birth takes its draws in turn, spread or not: life (n), zone x and y
    // (n each), start and end colours (4n each), start and end size (n each), spin (3n),
    // accelerations (2n), then angle and speed (2n, interleaved). Only zone and direction
    // spread here, so the draws they see show what the others used up.
    const int n = 20;
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", n);
    constant(d, TL::ZoneWidth, 100);
    constant(d, TL::ZoneHeight, 40);
    constant(d, TL::AngleVar, 180);
    constant(d, TL::Speed, 50);
    constant(d, TL::SpeedVar, 10);
    constant(d, TL::StartColorR, 200);
    constant(d, TL::EndSize, 4);
    constant(d, TL::RadialAccel, 3);
    auto* e = emitterIn(fx, "g\\main\\e");
    std::srand(99);
    ParticleRandom reference(static_cast<uint32_t>(std::rand()));
    // Rewinds std::rand so that addParticles takes the same first value as the reference generator
    // did. Any other use of std::rand between here and the births would break the match.
    std::srand(99);
    e->addParticles(n);
    ASSERT_EQ(e->particleCount, n);
    std::vector<float> draws(20 * n);
    for (float& draw : draws) draw = reference.next();
    const ParticleDataExtend& p = e->particleData;
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Draws lie around zero, so half the width is the factor. Index n skips the life draws and
        // 2n also skips zone x: particle 0 takes draws 20 and 40. The comparison is exact, so a
        // single extra or missing draw fails it.
        EXPECT_EQ(p.posX[i], 50 * draws[n + k]) << i;
        EXPECT_EQ(p.posY[i], 20 * draws[2 * n + k]) << i;
        float sine, cosine;
        // The settings before direction use 1 + 2 + 8 + 2 + 3 + 2 = 18 draws per particle, hence
        // 18n. Angle and speed alternate from there: particle 0 reads 360 and 361, particle 1
        // reads 362 and 363. The emitter's own sine helper keeps the results equal to the last
        // bit.
        particle_math::sinCosDegrees(180 * draws[18 * n + 2 * k], sine, cosine);
        const float speed = 50 + 10 * draws[18 * n + 2 * k + 1];
        EXPECT_EQ(p.dirX[i], cosine * speed) << i;
        EXPECT_EQ(p.dirY[i], sine * speed) << i;
        EXPECT_EQ(p.timeToLive[i], 100);
        EXPECT_EQ(p.radialAccel[i], 3);
    }
}

TEST_F(Emission, PausedEmitterAddsNothing) {
    Effects fx;
    fx.emitter("g", "e", 5);
    auto* e = emitterIn(fx, "g\\main\\e");
    // A pause holds back direct calls to addParticles too, not just the emission of each frame.
    e->pauseEmissions();
    e->addParticles(3);
    EXPECT_EQ(e->particleCount, 0);
    e->resumeEmissions();
    e->addParticles(9);  // never beyond the pool
    EXPECT_EQ(e->particleCount, 5);
}

TEST_F(Emission, TimeLinesFollowTheEmitterClockAndTheParticleClock) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 200);
    d.duration = 2;
    // Speed rises over the cycle; the drawn size grows over each particle's life.
    shaped(d, TL::Speed, {{0, 100}, {100, 300}});
    constant(d, TL::Life, 1);
    shaped(d, TL::SizeScale, {{0, 0}, {100, 100}});
    auto* e = emitterIn(fx, "g\\main\\e");
    frames(1);
    const ParticleDataExtend& p = e->particleData;
    // Exactly the speed at 0 %: the first birth reads the time line before the clock has moved.
    EXPECT_NEAR(std::hypot(p.dirX[0], p.dirY[0]), 100, 1e-3f);
    frames(59);  // one second: half the cycle
    // Births append, so the last slot holds the newest particle. The speed rises by 100 a second,
    // so a frame more or less shifts it by about 1.7, inside the tolerance of 2.
    const int last = e->particleCount - 1;
    EXPECT_NEAR(std::hypot(p.dirX[last], p.dirY[last]), 200, 2.f);
    // The oldest particle is about 1 s old: drawn almost at full size; the newest barely.
    float oldest = 0, newest = 1e9f;
    for (int i = 0; i < e->particleCount; ++i) {
        // The quad's bottom edge is the drawn width, which is the size of 10 times the scale at
        // the particle's age. Over 9 means past 90 % of life, under 1 means below 10 %.
        float w = e->quads[i].br.vertices.x - e->quads[i].bl.vertices.x;
        oldest = std::max(oldest, w);
        newest = std::min(newest, w);
    }
    EXPECT_GT(oldest, 9.f);
    EXPECT_LT(newest, 1.f);
}

}  // namespace
}  // namespace fxtest
