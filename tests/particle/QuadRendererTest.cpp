// The quads of alive particles: corners, rotation, colours, texture cells of frame animations,
// positions under the three position types, and what reaches the renderer.
#include <cmath>

#include "EmitterFixtures.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace fxtest {
namespace {

class Quads : public ParticleTest {};

TEST_F(Quads, CornersSurroundTheParticleAtItsScaledSize) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 1);
    d.positionType = 2;  // grouped: drawn at the position in the emitter
    constant(d, TL::SizeScale, 50);
    auto* e = emitterIn(fx, d.namePath);
    frames(1);
    // The frame before this brings the particle to life. Its position is set afterwards and the
    // quads are rebuilt directly, so no simulation step can move it before the corners are read.
    e->particleData.posX[0] = 20;
    e->particleData.posY[0] = 30;
    e->updateParticleQuads();
    const engine::V3F_C4B_T2F_Quad& q = e->quads[0];
    // A particle of size 10 at a size scale of 50 is a 5 x 5 square around its position.
    EXPECT_NEAR(q.bl.vertices.x, 17.5f, 1e-5f);
    EXPECT_NEAR(q.bl.vertices.y, 27.5f, 1e-5f);
    EXPECT_NEAR(q.tr.vertices.x, 22.5f, 1e-5f);
    EXPECT_NEAR(q.tr.vertices.y, 32.5f, 1e-5f);
    EXPECT_NEAR(q.tl.vertices.x, 17.5f, 1e-5f);
    EXPECT_NEAR(q.br.vertices.y, 27.5f, 1e-5f);
    EXPECT_EQ(q.tl.vertices.z, 0);
}

// Width 20 and height 10 give unequal half sides of 10 and 5, so a mix-up of the axes or a wrong
// turning direction changes the corner values.
TEST_F(Quads, PositiveRotationTurnsClockwise) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 1);
    d.positionType = 2;
    d.separateSizeXY = true;
    d.keepStartSize = true;
    constant(d, TL::StartSizeX, 20);
    constant(d, TL::StartSizeY, 10);
    constant(d, TL::SizeXScale, 100);
    constant(d, TL::SizeYScale, 100);
    auto* e = emitterIn(fx, d.namePath);
    frames(1);
    // Covers a quarter turn, a slanted angle, a negative one and one beyond two full turns: 1000
    // degrees must look like 280.
    const float angles[] = {90, 30, -135, 1000};
    for (float degrees : angles) {
        e->particleData.rotation[0] = degrees;
        // At position 0 the corner coordinates are the turned offsets themselves.
        e->particleData.posX[0] = e->particleData.posY[0] = 0;
        e->updateParticleQuads();
        // The rotation formula below turns counterclockwise for positive angles, hence the minus
        // sign.
        const double r = -degrees * 3.14159265358979 / 180;
        // The top-right corner (10, 5) turned by -degrees (clockwise for positive degrees).
        EXPECT_NEAR(e->quads[0].tr.vertices.x, 10 * std::cos(r) - 5 * std::sin(r), 1e-4) << degrees;
        EXPECT_NEAR(e->quads[0].tr.vertices.y, 10 * std::sin(r) + 5 * std::cos(r), 1e-4) << degrees;
        EXPECT_NEAR(e->quads[0].bl.vertices.x, -10 * std::cos(r) + 5 * std::sin(r), 1e-4);
    }
    // 90 degrees: the long side now stands upright, its right end pointing down.
    e->particleData.rotation[0] = 90;
    e->updateParticleQuads();
    // A clockwise quarter turn takes (x, y) to (y, -x), so the corner (10, 5) lands on (5, -10).
    EXPECT_NEAR(e->quads[0].tr.vertices.x, 5, 1e-4);
    EXPECT_NEAR(e->quads[0].tr.vertices.y, -10, 1e-4);
}

TEST_F(Quads, ColoursArePremultipliedForOpacityModifiedBlendingElseTinted) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 1);
    auto* e = emitterIn(fx, d.namePath);
    frames(1);
    ParticleDataExtend& p = e->particleData;
    p.colorR[0] = 1, p.colorG[0] = 0.5f, p.colorB[0] = 0, p.colorA[0] = 0.5f;
    e->setOpacityModifyRGB(true);
    e->updateParticleQuads();
    // Red, green and blue are multiplied by alpha and fractions are cut off, not rounded: 1 * 0.5
    // * 255 = 127.5 gives 127, and 0.5 * 0.5 * 255 = 63.75 gives 63.
    EXPECT_EQ(e->quads[0].tl.colors, engine::Color4B(127, 63, 0, 127));
    EXPECT_EQ(e->quads[0].br.colors, engine::Color4B(127, 63, 0, 127));
    e->setOpacityModifyRGB(false);
    scene->setCascadeColorEnabled(true);
    e->setColor(engine::Color3B(255, 128, 0));
    e->setOpacity(200);
    e->updateParticleQuads();
    // Now the node's colour and opacity scale the channels and alpha no longer darkens them: green
    // is 0.5 * 128 = 64, alpha 0.5 * 200 = 100, and red stays at 255.
    EXPECT_EQ(e->quads[0].tl.colors, engine::Color4B(255, 64, 0, 100));
    // Values beyond 0..1 saturate instead of wrapping around.
    p.colorR[0] = 1.3f, p.colorA[0] = -0.02f;
    e->updateParticleQuads();
    // 1.3 * 255 is about 331, which would wrap to 75 in a byte; -0.02 * 200 = -4 would wrap to
    // 252.
    EXPECT_EQ(e->quads[0].tl.colors.r, 255);
    EXPECT_EQ(e->quads[0].tl.colors.a, 0);
}

// Draw positions are relative to the emitter. A particle born at x = 100 that stays in the world
// is drawn at 100 - 150 = -50 once the emitter stands at 150; a grouped one moves along and stays
// at 0.
TEST_F(Quads, FreeParticlesStayInTheWorldGroupedOnesFollowTheEmitter) {
    struct Case {
        int positionType;
        float expectedX;  // draw x after the emitter moved 50 right
    } cases[] = {{0, -50}, {1, -50}, {2, 0}};
    for (const Case& c : cases) {
        Effects fx;
        ExtendParticleData& d = fx.emitter("g", "e", 1);
        d.positionType = c.positionType;
        auto* e = emitterIn(fx, d.namePath, {100, 100});
        frames(1);
        e->setPosition(150, 100);
        frames(1);
        const auto& q = e->quads[0];
        EXPECT_NEAR((q.bl.vertices.x + q.tr.vertices.x) / 2, c.expectedX, 1e-3f) << c.positionType;
        // fx ends with each pass, so the emitter built from its records leaves the scene first.
        e->removeFromParent();
    }
}

TEST_F(Quads, EachEmitterSendsOneCommandForItsAliveParticlesOnly) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 5);
    d.continuousEmission = false;
    // d is used again after this second record is added, so adding a record must not move the
    // earlier ones.
    ExtendParticleData& idle = fx.emitter("g", "idle", 5);
    constant(idle, TL::MaxCount, 0);
    auto* e = emitterIn(fx, d.namePath);
    auto* none = emitterIn(fx, idle.namePath);
    frames(1);
    engine::Renderer* renderer = director()->getRenderer();
    size_t quads = 0;
    // Sums over the whole renderer, so quads sent by the idle emitter would push the total above
    // 5.
    for (const auto& batch : renderer->getBatches()) quads += batch.quadCount;
    EXPECT_EQ(quads, 5u);
    EXPECT_EQ(none->particleCount, 0);
    EXPECT_EQ(e->quadCommand.getQuadCount(), 5u);
    // The command points at the emitter's own quad array, not at a copy.
    EXPECT_EQ(e->quadCommand.getQuads(), e->quads);
}

TEST_F(Quads, IndicesAndDescription) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 50);
    auto* e = emitterIn(fx, d.namePath);
    e->setTag(3);
    EXPECT_EQ(e->getDescription(), "<ParticleSystemQuadExtend | Tag = 3, Total Particles = 50>");
    const uint16_t expected[] = {4, 5, 6, 7, 6, 5};
    // Checks the second quad, because the first would not reveal a wrong step from quad to quad.
    // Its four vertices start at 4 and its six indices at 6; the two triangles share the edge
    // between 5 and 6.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(e->indices[6 + k], expected[k]);
}

struct AnimationCase {
    int mode;
    std::vector<int> cells;  // the cell shown in rendered frames 1, 2, ...
};

TEST_F(Quads, FrameAnimationsShowEachCellForItsHoldCount) {
    const AnimationCase cases[] = {
        {0, {0, 0, 1, 1, 1, 0, 0, 1}},  // loops
        {1, {0, 0, 1, 1, 1, 1, 1, 1}},  // once, then rests on the last cell
        {2, {0, 0, 0, 0, 0, 0, 0, 0}},  // only the first cell
    };
    for (const AnimationCase& c : cases) {
        Effects fx;
        ExtendParticleData& d = fx.emitter("g", "e", 1);
        d.dynamicTextureName = "anim";
        ParticleClipTextureData& grid = fx.m.clipTextures["grid"];
        grid.name = "grid";
        grid.columns = 4;
        grid.rows = 2;
        ParticleDynamicTextrueData& anim = fx.m.dynamicTextures["anim"];
        anim.name = "anim";
        anim.mode = c.mode;
        anim.clipName = "grid";
        // Each pair is a cell and the number of rendered frames it is held: cell 0 for two, cell 1
        // for three. Looping therefore repeats every five frames, and frame 8 is the third of the
        // second round, cell 1 again.
        anim.frames = {{0, 2}, {1, 3}};
        auto* e = emitterIn(fx, d.namePath);
        for (size_t f = 0; f < c.cells.size(); ++f) {
            frames(1);
            const float u = e->quads[0].tl.texCoords.u;
            // Four columns make each cell 0.25 wide, so the left edge tells which cell is shown.
            EXPECT_FLOAT_EQ(u, c.cells[f] * 0.25f) << "mode " << c.mode << " frame " << f + 1;
        }
        e->removeFromParent();
    }
}

TEST_F(Quads, GridCellsMapToTheirColumnAndRow) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 1);
    d.dynamicTextureName = "anim";
    fx.m.clipTextures["grid"] = {"grid", "", 4, 2};
    // Both cells are held for one frame, so the first frame shows cell 5 and the second asks for
    // cell 99.
    fx.m.dynamicTextures["anim"] = {"anim", 0, false, "grid", {{5, 1}, {99, 1}}};
    auto* e = emitterIn(fx, d.namePath);
    frames(1);
    const auto& q = e->quads[0];
    // Cells count from 0 along the rows. With four columns, cell 5 is column 1 of row 1: u runs
    // from 0.25 to 0.5 and, with two rows, v from 0.5 to 1.
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0.25f);
    EXPECT_FLOAT_EQ(q.br.texCoords.u, 0.5f);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0.5f);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, 1.0f);
    frames(1);  // cell 99 lies outside the grid: the quad keeps what it had
    EXPECT_FLOAT_EQ(e->quads[0].tl.texCoords.u, 0.25f);
}

TEST_F(Quads, MissingTextureDrawsWithTheWhiteTexture) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 1);
    d.textureName = "particle/no_such_picture.png";
    auto* e = emitterIn(fx, d.namePath);
    EXPECT_EQ(e->getTexture(), engine::Renderer::getWhiteTexture());
    frames(1);
    EXPECT_FLOAT_EQ(e->quads[0].br.texCoords.u, 1);
}

}  // namespace
}  // namespace fxtest
