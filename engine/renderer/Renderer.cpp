#include "engine/renderer/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {

// How far back (in batches) a quad command looks for a batch to join, and how many single
// commands of a batch it tests for overlap before giving up; both bound the cost per command.
constexpr int kLookbackBatches = 8;
constexpr int kOverlapTestBudget = 256;

// Strict overlap: rectangles that only touch along an edge do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// Separating-axis test of two convex quads given by their four world corners (any order
// around the outline is not needed: the axes are the edges tl-bl, bl-br, br-tr, tr-tl).
bool quadsOverlap(const V3F_C4B_T2F* a, const V3F_C4B_T2F* b) {
    // Corner order in memory is tl, bl, tr, br; walk them around the outline.
    static const int kOutline[4] = {0, 1, 3, 2};
    const V3F_C4B_T2F* quads[2] = {a, b};
    for (const V3F_C4B_T2F* q : quads) {
        for (int e = 0; e < 4; ++e) {
            const Vec3& p0 = q[kOutline[e]].vertices;
            const Vec3& p1 = q[kOutline[(e + 1) % 4]].vertices;
            float nx = p0.y - p1.y, ny = p1.x - p0.x;  // edge normal
            if (nx == 0 && ny == 0) continue;
            float minA = 1e30f, maxA = -1e30f, minB = 1e30f, maxB = -1e30f;
            for (int i = 0; i < 4; ++i) {
                float pa = a[i].vertices.x * nx + a[i].vertices.y * ny;
                float pb = b[i].vertices.x * nx + b[i].vertices.y * ny;
                minA = std::min(minA, pa);
                maxA = std::max(maxA, pa);
                minB = std::min(minB, pb);
                maxB = std::max(maxB, pb);
            }
            // Touching along an edge is not an overlap (with a little slack for rounding).
            float slack = 1e-4f * (std::fabs(nx) + std::fabs(ny));
            if (maxA <= minB + slack || maxB <= minA + slack) return false;
        }
    }
    return true;
}

bool sameMaterial(const Renderer::Batch& b, const QuadCommand& c) {
    return !b.custom && b.texture == c.getTexture() && b.programState == c.getGLProgramState() &&
           b.blendFunc == c.getBlendType();
}

}  // namespace

struct Renderer::ColorQuad {
    QuadCommand command;
    V3F_C4B_T2F_Quad quad;
};

Renderer::Renderer() {
    _commands.reserve(1024);
    _sortKeys.reserve(1024);
    _sorted.reserve(1024);
    _infos.reserve(1024);
    _batches.reserve(64);
    _matrixStack.reserve(64);
    _matrixStack.emplace_back();
}

Renderer::~Renderer() {
    for (ColorQuad* q : _colorQuads) delete q;
    if (_vbo) {
        GLuint buffers[2] = {_vbo, _ibo};
        glDeleteBuffers(2, buffers);
    }
}

void Renderer::initGL() {
    if (_vbo) return;
    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    _vbo = buffers[0];
    _ibo = buffers[1];
    std::vector<uint16_t> indices(MAX_QUADS_PER_BATCH * 6);
    fillQuadIndices(indices.data(), static_cast<int>(MAX_QUADS_PER_BATCH));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(),
                 GL_STATIC_DRAW);
}

void Renderer::recreateGL() {
    _vbo = _ibo = 0;
    _vboCapacity = 0;
}

void Renderer::addColorQuad(float globalOrder, const Size& size, const Color4B& color,
                            const BlendFunc& blendFunc, const Mat4& modelView, uint32_t flags) {
    if (size.width <= 0 || size.height <= 0) return;
    if (_colorQuadsUsed == _colorQuads.size()) _colorQuads.push_back(new ColorQuad());
    ColorQuad* q = _colorQuads[_colorQuadsUsed++];
    q->quad.bl = {{0, 0, 0}, color, {0, 1}};
    q->quad.br = {{size.width, 0, 0}, color, {1, 1}};
    q->quad.tl = {{0, size.height, 0}, color, {0, 0}};
    q->quad.tr = {{size.width, size.height, 0}, color, {1, 0}};
    q->command.init(globalOrder, getWhiteTexture(), nullptr, blendFunc, &q->quad, 1, modelView,
                    flags);
    addCommand(&q->command);
}

Texture2D* Renderer::getWhiteTexture() {
    static Texture2D* white = new Texture2D();  // kept for the process, like the GL context
    if (!white->getName()) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        white->initWithData(pixel, 1, 1, true);  // no GPU object yet without a context
    }
    return white;
}

void Renderer::clearScreen(const Color4F& color) {
    if (!_vbo) return;
    glClearColor(color.r, color.g, color.b, color.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::render() {
    buildBatches(sortCommands());
    if (_vbo) drawBatches();
    discardCommands();
}

// ---------------------------------------------------------------------------------------------
// Sorting: by global order, then by arrival. std::sort on packed keys works in place.

const std::vector<RenderCommand*>& Renderer::sortCommands() {
    if (_inOrder) return _commands;
    std::sort(_sortKeys.begin(), _sortKeys.end());
    _sorted.clear();
    for (uint64_t key : _sortKeys) _sorted.push_back(_commands[key & 0xffffffffu]);
    return _sorted;
}

// ---------------------------------------------------------------------------------------------
// Batching (CPU only).

void Renderer::buildBatches(const std::vector<RenderCommand*>& sorted) {
    _batches.clear();
    _infos.clear();
    _scratchCount = 0;
    _joinedEarlierBatch = false;
    for (RenderCommand* command : sorted) {
        if (command->getType() == RenderCommand::Type::CUSTOM) {
            Batch batch;
            batch.custom = static_cast<const CustomCommand*>(command);
            _batches.push_back(batch);
        } else {
            addQuadCommand(*static_cast<const QuadCommand*>(command));
        }
    }
    // Lay the vertices out batch after batch, as the GPU reads them. When no command joined a
    // batch before the last one, command order is batch order and the vertices are in place.
    if (!_joinedEarlierBatch) {
        size_t firstQuad = 0;
        for (Batch& batch : _batches) {
            batch.firstQuad = firstQuad;
            firstQuad += batch.quadCount;
        }
        _scratch.resize(_scratchCount);
        _vertices.swap(_scratch);
        return;
    }
    _vertices.clear();
    for (Batch& batch : _batches) {
        batch.firstQuad = _vertices.size() / 4;
        for (int i = batch.firstCommand; i >= 0; i = _infos[i].next) {
            const CommandInfo& info = _infos[i];
            _vertices.insert(_vertices.end(), _scratch.begin() + info.firstVertex,
                             _scratch.begin() + info.firstVertex + info.vertexCount);
        }
    }
}

void Renderer::addQuadCommand(const QuadCommand& command) {
    size_t quadCount = std::min(command.getQuadCount(), MAX_QUADS_PER_BATCH);
    if (quadCount == 0) return;

    // Transform into world space and find the bounds.
    CommandInfo info;
    info.firstVertex = _scratchCount;
    info.vertexCount = quadCount * 4;
    const Mat4& m = command.getModelView();
    const float* t = m.m;
    const V3F_C4B_T2F* src = &command.getQuads()[0].tl;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // The array only grows (geometrically); _scratchCount says how much of it this frame uses.
    const size_t need = _scratchCount + info.vertexCount;
    if (_scratch.size() < need) _scratch.resize(std::max(need, _scratch.size() * 2));
    V3F_C4B_T2F* out = _scratch.data() + _scratchCount;
    _scratchCount = need;
    const float m0 = t[0], m1 = t[1], m2 = t[2], m4 = t[4], m5 = t[5], m6 = t[6], m8 = t[8],
                m9 = t[9], m10 = t[10], m12 = t[12], m13 = t[13], m14 = t[14];
    for (size_t v = 0; v < info.vertexCount; ++v) {
        const Vec3& p = src[v].vertices;
        const float x = m0 * p.x + m4 * p.y + m8 * p.z + m12;
        const float y = m1 * p.x + m5 * p.y + m9 * p.z + m13;
        out[v].vertices = {x, y, m2 * p.x + m6 * p.y + m10 * p.z + m14};
        out[v].colors = src[v].colors;
        out[v].texCoords = src[v].texCoords;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    info.bounds = Rect(minX, minY, maxX - minX, maxY - minY);
    int index = static_cast<int>(_infos.size());
    _infos.push_back(info);

    // Join the nearest earlier batch of the same material that nothing drawn since overlaps.
    int target = -1;
    int last = static_cast<int>(_batches.size()) - 1;
    for (int b = last; b >= 0 && b > last - kLookbackBatches; --b) {
        const Batch& batch = _batches[b];
        if (batch.custom) break;
        if (sameMaterial(batch, command)) {
            if (batch.quadCount + quadCount <= MAX_QUADS_PER_BATCH) target = b;
            break;
        }
        if (overlapsBatch(batch, info.bounds)) break;
    }
    if (target < 0) {
        Batch batch;
        batch.texture = command.getTexture();
        batch.programState = command.getGLProgramState();
        batch.blendFunc = command.getBlendType();
        batch.firstCommand = index;
        batch.bounds = info.bounds;
        _batches.push_back(batch);
        target = static_cast<int>(_batches.size()) - 1;
    } else {
        Batch& batch = _batches[target];
        if (target != last) _joinedEarlierBatch = true;
        _infos[batch.lastCommand].next = index;
        batch.bounds = batch.bounds.unionWithRect(info.bounds);
    }
    Batch& batch = _batches[target];
    batch.lastCommand = index;
    batch.quadCount += quadCount;
    batch.commandCount += 1;
}

bool Renderer::overlapsBatch(const Batch& batch, const Rect& bounds) const {
    if (!overlaps(batch.bounds, bounds)) return false;
    int budget = kOverlapTestBudget;
    const CommandInfo& incoming = _infos.back();
    for (int i = batch.firstCommand; i >= 0; i = _infos[i].next) {
        if (--budget < 0) return true;  // too many to test: keep the order
        const CommandInfo& drawn = _infos[i];
        if (!overlaps(drawn.bounds, bounds)) continue;
        // The boxes meet: test the quads themselves (turned quads have loose boxes).
        for (size_t a = 0; a < incoming.vertexCount; a += 4) {
            for (size_t b = 0; b < drawn.vertexCount; b += 4) {
                if (--budget < 0) return true;
                if (quadsOverlap(&_scratch[incoming.firstVertex + a],
                                 &_scratch[drawn.firstVertex + b]))
                    return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void Renderer::drawBatches() {
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    size_t bytes = _vertices.size() * sizeof(V3F_C4B_T2F);
    if (bytes > _vboCapacity) {
        _vboCapacity = std::max(bytes, _vboCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, _vboCapacity, nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _vertices.data());

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    for (const Batch& batch : _batches) {
        if (batch.custom) {
            if (batch.custom->func) batch.custom->func();
            glBindBuffer(GL_ARRAY_BUFFER, _vbo);  // the command may have bound its own
        } else {
            drawQuadBatch(batch);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Renderer::drawQuadBatch(const Batch& batch) {
    GLProgramState* state = batch.programState;
    GLProgram* program =
        state ? state->getGLProgram() : GLProgram::getBuiltinPositionTextureColor();
    if (!program || !program->getProgram()) return;
    program->use();
    int mvp = program->getUniformLocation(GLProgram::UNIFORM_NAME_MVP_MATRIX);
    if (mvp >= 0) glUniformMatrix4fv(mvp, 1, GL_FALSE, _projection.m);
    int sampler = program->getUniformLocation(GLProgram::UNIFORM_NAME_TEXTURE);
    if (sampler >= 0) glUniform1i(sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture->getName() : 0);
    if (state) state->applyUniforms();
    glBlendFunc(batch.blendFunc.src, batch.blendFunc.dst);

    // Attribute pointers are byte offsets into the bound buffer; the sums stay integers so no
    // arithmetic is done on a null pointer.
    const uintptr_t base = batch.firstQuad * sizeof(V3F_C4B_T2F_Quad);
    auto offset = [base](size_t member) { return reinterpret_cast<const void*>(base + member); };
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    int position = program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION);
    int color = program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR);
    int texCoord = program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD);
    if (position >= 0) {
        glEnableVertexAttribArray(position);
        glVertexAttribPointer(position, 3, GL_FLOAT, GL_FALSE, stride,
                              offset(offsetof(V3F_C4B_T2F, vertices)));
    }
    if (color >= 0) {
        glEnableVertexAttribArray(color);
        glVertexAttribPointer(color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              offset(offsetof(V3F_C4B_T2F, colors)));
    }
    if (texCoord >= 0) {
        glEnableVertexAttribArray(texCoord);
        glVertexAttribPointer(texCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              offset(offsetof(V3F_C4B_T2F, texCoords)));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_SHORT,
                   nullptr);
}

// ---------------------------------------------------------------------------------------------
// Matrices.

Mat4 Renderer::projectionForDesignSize(const Size& designSize) {
    return Mat4::orthographic(0, designSize.width, 0, designSize.height, -1024, 1024);
}

void Renderer::pushMatrix() {
    Mat4 top = _matrixStack.back();
    _matrixStack.push_back(top);
}

void Renderer::loadMatrix(const Mat4& m) {
    _matrixStack.back() = m;
}

void Renderer::popMatrix() {
    if (_matrixStack.size() > 1) _matrixStack.pop_back();
}

}  // namespace engine
