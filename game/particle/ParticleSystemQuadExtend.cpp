/*
 * Turns the particle arrays kept by the base class into vertex data and hands that data to the
 * renderer. The data has two lifetimes: corners and colours of the alive particles are rewritten
 * by each updateParticleQuads, while texture coordinates stay in the quad slots until a texture, a
 * rectangle or the frame animation changes them. Any new quad array therefore needs its
 * coordinates filled again before it is drawn. The arrays must exist before an update or a draw
 * has any effect, and draw submits just the first particleCount quads, so it relies on the last
 * update having filled them.
 */
#include "game/particle/ParticleSystemQuadExtend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/2d/SpriteFrame.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/renderer/ContentScale.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleMath.h"

namespace {

using TL = ExtendParticleData;
constexpr float kDegreesPerRadian = 180.f / 3.14159265358979323846f;

// Takes fractions of the texture, not pixels. `top` is the smaller v when a rectangle is measured
// downwards from the upper edge, as the callers here do.
void setQuadTexCoords(engine::V3F_C4B_T2F_Quad& quad, float left, float top, float right,
                      float bottom) {
    quad.tl.texCoords = {left, top};
    quad.tr.texCoords = {right, top};
    quad.bl.texCoords = {left, bottom};
    quad.br.texCoords = {right, bottom};
}

}  // namespace

// Failed allocation and failed init both end in null, with the half-built emitter deleted. On
// success the autorelease pool holds the only reference made here, so a caller that wants to keep
// the emitter must retain it or give it to an owner.
ParticleSystemQuadExtend* ParticleSystemQuadExtend::create(ExtendParticleDataManager* manager) {
    auto* emitter = new (std::nothrow) ParticleSystemQuadExtend(manager);
    if (!emitter) return nullptr;
    if (!emitter->init()) {
        delete emitter;
        return nullptr;
    }
    emitter->autorelease();
    return emitter;
}

// Every emitter draws with the built-in program's shared state, so that emitters of one texture
// and blend function batch together; the renderer gives that state the projection as
// "u_MVPMatrix" and the command's texture on unit 0 as "u_texture", which is what each emitter
// would set. The vertex layout is the renderer's V3F_C4B_T2F.
ParticleSystemQuadExtend::ParticleSystemQuadExtend(ExtendParticleDataManager* manager)
    : ParticleSystemExtend(manager) {
    engine::GLProgram* program = engine::GLProgram::getBuiltinPositionTextureColor();
    programState = engine::GLProgramState::getOrCreateWithGLProgram(program);
    if (programState) {
        // This reference is balanced by the release in the destructor. If no state could be had,
        // the pointer stays null and both locations stay at -1.
        programState->retain();
        mvpMatrixLocation =
            programState->getUniformLocation(engine::GLProgram::UNIFORM_NAME_MVP_MATRIX);
        textureLocation = programState->getUniformLocation(engine::GLProgram::UNIFORM_NAME_TEXTURE);
    }
}

ParticleSystemQuadExtend::~ParticleSystemQuadExtend() {
    freeMemory();
    if (programState) programState->release();
}

// Setting the pointers to null makes a repeated call harmless and lets the null tests in the
// update, draw and coordinate methods stop work while there are no arrays.
void ParticleSystemQuadExtend::freeMemory() {
    delete[] quads;
    delete[] indices;
    quads = nullptr;
    indices = nullptr;
}

// The base class goes first because allocMemory and initIndices size their work by totalParticles.
// The listener's closure holds a bare `this`, so it must not outlive the emitter.
bool ParticleSystemQuadExtend::initWithTotalParticles(int count) {
    if (!ParticleSystemExtend::initWithTotalParticles(count)) return false;
    if (!allocMemory()) return false;
    initIndices();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(
            "event_renderer_recreated",
            [this](engine::EventCustom* event) { listenRendererRecreated(event); }),
        this);
    return true;
}

bool ParticleSystemQuadExtend::allocMemory() {
    freeMemory();
    const size_t count = static_cast<size_t>(std::max(totalParticles, 0));
    // At least one quad, so that a pool of zero still has valid (never drawn) memory.
    const size_t quadCount = std::max<size_t>(count, 1);
    quads = new (std::nothrow) engine::V3F_C4B_T2F_Quad[quadCount];
    indices = new (std::nothrow) uint16_t[quadCount * 6];
    // Both arrays or neither: if one allocation fails, the other is freed too, so no method meets
    // quads without indices. The old arrays are already gone by then, unlike in setTotalParticles.
    if (!quads || !indices) {
        freeMemory();
        return false;
    }
    std::memset(static_cast<void*>(quads), 0, sizeof(engine::V3F_C4B_T2F_Quad) * quadCount);
    std::memset(indices, 0, sizeof(uint16_t) * quadCount * 6);
    return true;
}

void ParticleSystemQuadExtend::initIndices() {
    if (indices) engine::fillQuadIndices(indices, totalParticles);
}

void ParticleSystemQuadExtend::listenRendererRecreated(engine::EventCustom*) {}

// Changes the pool size and restarts the system. A count within the allocated capacity just moves
// the limit and keeps the arrays; a larger one replaces them. Counts outside 0 to kMaxCapacity are
// clamped first.
void ParticleSystemQuadExtend::setTotalParticles(int count) {
    count = std::clamp(count, 0, kMaxCapacity);
    if (count > allocatedParticles) {
        const size_t n = static_cast<size_t>(count);
        auto* newQuads = new (std::nothrow) engine::V3F_C4B_T2F_Quad[n];
        auto* newIndices = new (std::nothrow) uint16_t[n * 6];
        // The new arrays are made before anything old is touched, and the particle pool is grown
        // last, only once both exist. A failure at any of the three steps thus leaves the old
        // quads in use, and neither the emission rate nor the running particles are changed.
        if (!newQuads || !newIndices || !reallocateParticles(count)) {
            delete[] newQuads;
            delete[] newIndices;
            return;  // the capacity stays as it was
        }
        freeMemory();
        quads = newQuads;
        indices = newIndices;
        std::memset(static_cast<void*>(quads), 0, sizeof(engine::V3F_C4B_T2F_Quad) * n);
        initIndices();
        // The fresh quads are zeroed, which would make each one sample a single texture point. The
        // coordinates come back as the whole texture, so a caller using an atlas rectangle has to
        // set it again after growing.
        if (texture) initTexCoordsWithRect(engine::Rect(engine::Vec2(), texture->getContentSize()));
    } else {
        totalParticles = count;
    }
    // This rate keeps the pool just full: 100 particles living 2 seconds give 50 per second. A
    // life of zero or less gives 0 rather than a division by zero.
    emissionRate = life > 0 ? static_cast<float>(totalParticles) / life : 0.f;
    resetSystem();
}

// A null texture goes on with an empty rectangle, which initTexCoordsWithRect then ignores, so the
// old coordinates stay.
void ParticleSystemQuadExtend::setTexture(engine::Texture2D* newTexture) {
    engine::Rect rect;
    if (newTexture) rect.size = newTexture->getContentSize();
    setTextureWithRect(newTexture, rect);
}

void ParticleSystemQuadExtend::setTextureWithRect(engine::Texture2D* newTexture,
                                                  const engine::Rect& rect) {
    // The call names the base class on purpose: this class's own setTexture calls back into this
    // method and would recurse without end. The base setter is skipped when the texture is
    // unchanged, but the coordinates are still rewritten, since the rectangle may differ.
    if (!texture || newTexture != texture) ParticleSystemExtend::setTexture(newTexture);
    initTexCoordsWithRect(rect);
}

void ParticleSystemQuadExtend::setDisplayFrame(engine::SpriteFrame* frame) {
    if (frame) setTextureWithRect(frame->getTexture(), frame->getRect());
}

void ParticleSystemQuadExtend::updateTexCoords() {
    if (texture) initTexCoordsWithRect(engine::Rect(engine::Vec2(), texture->getContentSize()));
}

// Converts points to pixels, then to fractions of the texture's pixel size. With a content scale
// of 2 and a texture of 200 by 400 pixels, the rectangle at (10, 20) sized 30 by 40 becomes (20,
// 40) sized 60 by 80, giving left 0.1, right 0.4, top 0.1 and bottom 0.3.
void ParticleSystemQuadExtend::initTexCoordsWithRect(const engine::Rect& rect) {
    if (!quads) return;
    const float scale = engine::getContentScaleFactor();
    const engine::Rect r(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                         rect.size.height * scale);
    float wide = rect.size.width, high = rect.size.height;
    if (texture) {
        wide = static_cast<float>(texture->getPixelsWide());
        high = static_cast<float>(texture->getPixelsHigh());
    }
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
    if (!(wide > 0) || !(high > 0)) return;  // nothing to measure the rectangle against
    const float left = r.origin.x / wide, right = left + r.size.width / wide;
    const float top = r.origin.y / high, bottom = top + r.size.height / high;
    // Covers the whole capacity, not just the alive particles, because updateParticleQuads never
    // writes these coordinates and a slot may come into use later. The minimum of 1 matches the
    // single quad allocated for an empty pool.
    const int count = std::max(allocatedParticles, 1);
    for (int i = 0; i < count; ++i) setQuadTexCoords(quads[i], left, top, right, bottom);
}

// --- Quads -----------------------------------------------------------------------------------

// The particles go through in chunks: each step of the quad runs over a chunk in its own loop
// (positions, extents, angles, colours) into buffers on the stack, which the compiler can run
// over several particles at once; the last loop writes the quads.
void ParticleSystemQuadExtend::updateParticleQuads() {
    const int count = particleCount;
    if (count == 0 || !quads) return;
    ParticleDataExtend& p = particleData;

    // 1. Reference point: free particles keep their place in the world, relative ones in the
    // emitter's parent, grouped ones move with the emitter.
    engine::Mat4 worldToNode;
    engine::Vec2 shift;  // subtracted from every position (free and relative)
    if (positionType == POSITION_FREE) {
        worldToNode = getWorldToNodeTransform();
        // The emitter's own origin, taken to world space and back. In free mode the start
        // positions are world positions, so both terms of the later subtraction end up in node
        // space.
        shift = worldToNode.transformPoint(convertToWorldSpace(engine::Vec2()));
    } else if (positionType == POSITION_RELATIVE) {
        shift = getPosition();
    }
    // The 2D part of the matrix, stored by columns: m0 and m1 for x, m4 and m5 for y, m12 and m13
    // for the translation. The z terms are left out, as particles lie in the plane.
    const float m0 = worldToNode.m[0], m1 = worldToNode.m[1], m4 = worldToNode.m[4];
    const float m5 = worldToNode.m[5], m12 = worldToNode.m[12], m13 = worldToNode.m[13];

    float sizeScale, sizeScaleX, sizeScaleY;
    // A scale line with one value for all particles is read once here instead of once per
    // particle. The out values are used below only where the matching flag is true.
    const bool constantSize = particleLineIsConstant(TL::SizeScale, sizeScale);
    const bool constantX = particleLineIsConstant(TL::SizeXScale, sizeScaleX);
    const bool constantY = particleLineIsConstant(TL::SizeYScale, sizeScaleY);
    const bool headingRotation = emitterMode == MODE_RADIUS && rotationIsDirRadius;

    const engine::Color3B dc = getDisplayedColor();
    const float op = static_cast<float>(getOpacity());
    const bool modify = opacityModifyRGB;

    constexpr int kChunk = 64;
    float dx[kChunk], dy[kChunk], hw[kChunk], hh[kChunk], sn[kChunk], cs[kChunk];
    uint32_t colors[kChunk];
    // The last chunk may be short: 150 particles run as 64, 64 and 22. Buffers are indexed by k
    // within the chunk, particle arrays and quads by base + k.
    for (int base = 0; base < count; base += kChunk) {
        const int n = std::min(kChunk, count - base);
        const float* __restrict posX = p.posX + base;
        const float* __restrict posY = p.posY + base;
        const float* __restrict startX = p.startPosX + base;
        const float* __restrict startY = p.startPosY + base;

        // 2. Draw positions.
        if (positionType == POSITION_FREE) {
            for (int k = 0; k < n; ++k) {
                const float sx = m0 * startX[k] + m4 * startY[k] + m12;
                const float sy = m1 * startX[k] + m5 * startY[k] + m13;
                // Example without rotation: a particle born with the emitter at world x 100 has
                // moved 5, and the emitter is now at 130. Then sx is -30, shift.x is 0 and dx is
                // -25, which is still 105 in the world.
                dx[k] = posX[k] - (shift.x - sx);
                dy[k] = posY[k] - (shift.y - sy);
            }
        } else if (positionType == POSITION_RELATIVE) {
            for (int k = 0; k < n; ++k) {
                dx[k] = posX[k] - (shift.x - startX[k]);
                dy[k] = posY[k] - (shift.y - startY[k]);
            }
        } else {
            for (int k = 0; k < n; ++k) {
                dx[k] = posX[k];
                dy[k] = posY[k];
            }
        }

        // 3. Half extents.
        if (separateSizeXY) {
            for (int k = 0; k < n; ++k) {
                const float kx = constantX ? sizeScaleX : particleValue(TL::SizeXScale, base + k);
                const float ky = constantY ? sizeScaleY : particleValue(TL::SizeYScale, base + k);
                // Scales are percentages and the result is half a side: size 40 at 50 percent
                // gives 10.
                hw[k] = p.sizeX[base + k] * kx / 100.f * 0.5f;
                hh[k] = p.sizeY[base + k] * ky / 100.f * 0.5f;
            }
        } else if (constantSize) {
            const float* __restrict size = p.size + base;
            const float half = sizeScale / 100.f * 0.5f;
            for (int k = 0; k < n; ++k) hw[k] = hh[k] = size[k] * half;
        } else {
            for (int k = 0; k < n; ++k)
                hw[k] = hh[k] =
                    p.size[base + k] * particleValue(TL::SizeScale, base + k) / 100.f * 0.5f;
        }

        // 4. Rotation in degrees, positive clockwise; sn, cs of its negative.
        if (headingRotation) {
            for (int k = 0; k < n; ++k) {
                // The heading comes from the change since the previous position, measured
                // clockwise from straight up because x is the first argument of atan2. Moving
                // right gives 90, and the added quarter turn makes 180. A particle that has not
                // moved gets heading 0.
                float rho = std::atan2(dx[k] - p.prevX[base + k], dy[k] - p.prevY[base + k]) *
                            kDegreesPerRadian;
                if (rho < 0) rho += 360.f;
                particle_math::sinCosDegrees(-(rho + 90.f), sn[k], cs[k]);
            }
        } else {
            const float* __restrict rotation = p.rotation + base;
            for (int k = 0; k < n; ++k) particle_math::sinCosDegrees(-rotation[k], sn[k], cs[k]);
        }

        // 6. Colours, as bytes r, g, b, a from the lowest address up.
        const float* __restrict r = p.colorR + base;
        const float* __restrict g = p.colorG + base;
        const float* __restrict b = p.colorB + base;
        const float* __restrict a = p.colorA + base;
        using particle_math::toColorByte;
        if (modify) {
            for (int k = 0; k < n; ++k) {
                // Premultiplied form: colour is scaled by the particle's own alpha, so red 1 at
                // alpha 0.5 is stored as about half of 255. The other branch leaves colour and
                // alpha independent and applies the node's displayed colour and opacity.
                const float alpha = a[k] * 255.f;
                colors[k] = toColorByte(r[k] * alpha) | toColorByte(g[k] * alpha) << 8 |
                            toColorByte(b[k] * alpha) << 16 | toColorByte(alpha) << 24;
            }
        } else {
            const float cr = dc.r, cg = dc.g, cb = dc.b;
            for (int k = 0; k < n; ++k)
                colors[k] = toColorByte(r[k] * cr) | toColorByte(g[k] * cg) << 8 |
                            toColorByte(b[k] * cb) << 16 | toColorByte(a[k] * op) << 24;
        }

        // 5. Corners: (x, y) goes to (x c - y s + dx, x s + y c + dy).
        for (int k = 0; k < n; ++k) {
            // Example: half extents 2 and 1 turned 90 degrees clockwise give c = 0 and s = -1, so
            // the top right corner (2, 1) lands at (1, -2) from the centre.
            const float c = cs[k], s = sn[k], w = hw[k], h = hh[k];
            engine::V3F_C4B_T2F_Quad& quad = quads[base + k];
            quad.bl.vertices = {-w * c + h * s + dx[k], -w * s - h * c + dy[k], 0};
            quad.br.vertices = {w * c + h * s + dx[k], w * s - h * c + dy[k], 0};
            quad.tr.vertices = {w * c - h * s + dx[k], w * s + h * c + dy[k], 0};
            quad.tl.vertices = {-w * c - h * s + dx[k], -w * s + h * c + dy[k], 0};
            engine::Color4B color;
            // Copying the bytes avoids reading the packed integer through an unrelated type. The
            // red byte sits in the low bits, so it comes first in memory on a little-endian
            // processor.
            std::memcpy(static_cast<void*>(&color), &colors[k], sizeof color);
            quad.bl.colors = quad.br.colors = quad.tr.colors = quad.tl.colors = color;
        }
    }
    applyFrameAnimation();
}

// 7. Per-particle frame animation: the cell's coordinates are written when its entry starts,
// and each entry is held for its number of rendered frames. Cells outside the grid or the atlas
// list keep the coordinates the quad had.
void ParticleSystemQuadExtend::applyFrameAnimation() {
    const ParticleDynamicTextrueData* animation = frameAnimation();
    if (!animation || !texture) return;
    // The clip entry is required even for a packed atlas, where the grid itself is not used;
    // without it no frame advances.
    auto gridIt = manager->clipTextures.find(animation->clipName);
    if (gridIt == manager->clipTextures.end()) return;
    const ParticleClipTextureData& grid = gridIt->second;
    const bool packed = !extendData->packName.empty();
    const float wide = static_cast<float>(texture->getPixelsWide());
    const float high = static_cast<float>(texture->getPixelsHigh());
    if (!(wide > 0) || !(high > 0)) return;
    const int entries = static_cast<int>(animation->frames.size());
    ParticleDataExtend& p = particleData;
    p.markWritten(ParticleDataExtend::kFrameArrays);
    for (int i = 0; i < particleCount; ++i) {
        int& index = p.frameIndex[i];
        int& timer = p.frameTimer[i];
        // Brings an index that does not fit this animation's list back to the first entry before
        // it is used.
        if (index < 0 || index >= entries) index = 0;
        const int cell = animation->frames[static_cast<size_t>(index)].first;
        const int hold = animation->frames[static_cast<size_t>(index)].second;
        // The timer equals the hold only on the first pass of an entry, so coordinates are written
        // once and then kept. With a hold of 3 the passes see 3, 2 and 1, and the third moves on.
        // A hold of 0 or 1 lasts one pass.
        if (timer == hold) {
            if (packed) {
                if (frameRects && cell >= 0 && cell < static_cast<int>(frameRects->size())) {
                    const engine::Rect& r = (*frameRects)[static_cast<size_t>(cell)];
                    // Atlas rectangles are divided by the pixel size directly, with no content
                    // scale, so they are taken as pixels, unlike the rectangle given to
                    // initTexCoordsWithRect.
                    setQuadTexCoords(quads[i], r.origin.x / wide, r.origin.y / high,
                                     (r.origin.x + r.size.width) / wide,
                                     (r.origin.y + r.size.height) / high);
                }
            } else if (grid.columns > 0 && grid.rows > 0 && cell >= 0 &&
                       cell < grid.columns * grid.rows) {
                const float columns = static_cast<float>(grid.columns);
                const float rows = static_cast<float>(grid.rows);
                // Cells count along rows from the top left: in a grid of 4 columns and 2 rows,
                // cell 5 is column 1 of row 1, so left is 0.25 and top is 0.5.
                const float left = static_cast<float>(cell % grid.columns) / columns;
                const float top = static_cast<float>(cell / grid.columns) / rows;
                setQuadTexCoords(quads[i], left, top, left + 1.f / columns, top + 1.f / rows);
            }
        }
        // Mode 0 starts over after the last entry, while mode 1 stops there by setting the timer
        // to -1.
        if (animation->mode == 0 || animation->mode == 1) {
            if (timer < 0) continue;  // a played-once animation resting on its last cell
            if (--timer > 0) continue;
            if (index + 1 < entries) {
                ++index;
            } else if (animation->mode == 0) {
                index = 0;
            } else {
                timer = -1;
                continue;
            }
            // `index` already names the new entry here. Loading its full hold is what makes the
            // next pass write the new cell.
            timer = animation->frames[static_cast<size_t>(index)].second;
        } else if (timer == hold) {
            // In other modes the index does not advance: the particle keeps the cell of its entry,
            // and moving the timer off the hold stops the coordinates from being written again.
            timer = hold - 1;
        }
    }
}

void ParticleSystemQuadExtend::draw(engine::Renderer* renderer, const engine::Mat4& transform,
                                    uint32_t flags) {
    if (particleCount == 0 || !quads || !renderer) return;
    quadCommand.init(getGlobalZOrder(), texture, programState, blendFunc, quads,
                     static_cast<size_t>(particleCount), transform, flags);
    // The renderer receives the address of a member, not of a local, so the command is still there
    // after this method returns.
    renderer->addCommand(&quadCommand);
}

std::string ParticleSystemQuadExtend::getDescription() const {
    // Large enough for any values: the fixed text takes 55 characters and two 32-bit integers at
    // most 11 each, 77 in all plus the terminator.
    char text[96];
    std::snprintf(text, sizeof text, "<ParticleSystemQuadExtend | Tag = %d, Total Particles = %d>",
                  getTag(), totalParticles);
    return text;
}
