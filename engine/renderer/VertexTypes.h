// The vertex and quad formats of textured, vertex-coloured 2D drawing, laid out exactly as the
// GPU reads them: position x, y, z (floats), colour r, g, b, a (bytes), texture u, v (floats).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

struct Tex2F {
    float u = 0, v = 0;
};

// 24 bytes: position at 0, colour at 12, texture coordinates at 16.
struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

// Corners in the order top-left, bottom-left, top-right, bottom-right (96 bytes).
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;
};

static_assert(sizeof(V3F_C4B_T2F) == 24, "vertex layout must match the GPU format");
static_assert(offsetof(V3F_C4B_T2F, colors) == 12, "colour at byte 12");
static_assert(offsetof(V3F_C4B_T2F, texCoords) == 16, "texture coordinates at byte 16");
static_assert(sizeof(V3F_C4B_T2F_Quad) == 96, "quad layout must match the GPU format");

// Fills the six indices of quad k (vertices 4k..4k+3): triangles tl, bl, tr and br, tr, bl.
inline void fillQuadIndices(uint16_t* indices, int quadCount) {
    for (int k = 0; k < quadCount; ++k) {
        uint16_t base = static_cast<uint16_t>(k * 4);
        uint16_t* i = indices + k * 6;
        i[0] = base;
        i[1] = static_cast<uint16_t>(base + 1);
        i[2] = static_cast<uint16_t>(base + 2);
        i[3] = static_cast<uint16_t>(base + 3);
        i[4] = static_cast<uint16_t>(base + 2);
        i[5] = static_cast<uint16_t>(base + 1);
    }
}

}  // namespace engine
