// Collects the render commands of one scene visit and draws them in ascending global z order
// (equal orders in the order they were added). Quad commands are transformed on the CPU into
// one vertex array and grouped into batches of one texture, blend function and program, each
// drawn with one call. A quad command may join an earlier batch of its kind when it overlaps
// none of the quads drawn between, so the picture equals the one of the plain sorted order.
//
// The batching runs without a GPU: render() without initGL() builds the batches and counts the
// draw calls, which is what the tests inspect. Steady frames allocate nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Size.h"
#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/VertexTypes.h"

namespace engine {

class CustomCommand;
class GLProgramState;
class QuadCommand;
class Texture2D;

class Renderer {
  public:
    // Quads one draw call can address with 16-bit indices.
    static constexpr size_t MAX_QUADS_PER_BATCH = 16384;

    // One draw call of the last frame: a run of quads, or a custom command.
    struct Batch {
        const CustomCommand* custom = nullptr;
        Texture2D* texture = nullptr;
        GLProgramState* programState = nullptr;
        BlendFunc blendFunc;
        size_t firstQuad = 0;  // into getVertices(), in quads
        size_t quadCount = 0;
        size_t commandCount = 0;
        // Internal: chain of the commands in the batch, and their joint bounds.
        int firstCommand = -1, lastCommand = -1;
        Rect bounds;
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Creates the GPU buffers; call with the GL context current. Without it render() batches
    // and counts but sends nothing to the GPU.
    void initGL();
    bool isGLReady() const { return _vbo != 0; }
    // The GL context was lost: the buffers are forgotten (not deleted, they died with it) and
    // made again by the next frame drawn in the new context.
    void recreateGL();

    // Queues a command for this frame (not copied: it must live until render()). Its global
    // order is the one it has when queued. Inline: every drawn node queues one or more.
    void addCommand(RenderCommand* command) {
        if (!command) return;
        // The order is read here, while the command that its node just filled is in the cache,
        // so that a frame already in order (the common case) is never walked again to find out.
        const float order = command->getGlobalOrder();
        if (!_commands.empty() && order < _lastOrder) _inOrder = false;
        _lastOrder = order;
        _sortKeys.push_back((uint64_t(orderKey(order)) << 32) | _commands.size());
        _commands.push_back(command);
    }
    // Queues a rectangle of one colour, (0, 0) to `size` in the space of `modelView`, drawn with
    // the white texture (so it batches like any quad). The colour is used as given: pass it
    // premultiplied for premultiplied blending. The renderer keeps the command for the frame.
    void addColorQuad(float globalOrder, const Size& size, const Color4B& color,
                      const BlendFunc& blendFunc, const Mat4& modelView, uint32_t flags);
    // A 1 x 1 opaque white texture for untextured quads (uploaded once a context exists).
    static Texture2D* getWhiteTexture();
    size_t getQueuedCommandCount() const { return _commands.size(); }
    // Clears the colour and depth of the current framebuffer (GL only).
    void clearScreen(const Color4F& color);
    // Sorts, batches, draws and empties the queue.
    void render();
    // Drops the queued commands without drawing.
    void discardCommands() {
        _commands.clear();
        _sortKeys.clear();
        _inOrder = true;
        _colorQuadsUsed = 0;
    }

    // --- Results of the last render() ---------------------------------------------------------
    int getDrawnBatches() const { return static_cast<int>(_batches.size()); }
    size_t getDrawnVertices() const { return _vertices.size(); }
    const std::vector<Batch>& getBatches() const { return _batches; }
    // Every vertex of the last frame in world space, batch after batch.
    const std::vector<V3F_C4B_T2F>& getVertices() const { return _vertices; }

    // --- Matrices -----------------------------------------------------------------------------
    // The projection of the design resolution (world space to clip space). The built-in
    // program gets it as "u_MVPMatrix" unless a command's program state sets its own.
    void setProjectionMatrix(const Mat4& projection) { _projection = projection; }
    const Mat4& getProjectionMatrix() const { return _projection; }
    // Orthographic projection of a design size: (0, 0) bottom-left to (width, height).
    static Mat4 projectionForDesignSize(const Size& designSize);

    // The model-view stack of the traversal: push duplicates the top, load replaces it.
    void pushMatrix();
    void loadMatrix(const Mat4& m);
    void popMatrix();
    const Mat4& getMatrix() const { return _matrixStack.back(); }
    size_t getMatrixStackDepth() const { return _matrixStack.size(); }

    // Maps a float to an unsigned key with the same order (negative numbers included).
    static uint32_t orderKey(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    }

  private:
    struct CommandInfo {
        size_t firstVertex = 0, vertexCount = 0;
        Rect bounds;
        int next = -1;
    };

    // The queued commands in drawing order: the queue itself when it is already in order.
    const std::vector<RenderCommand*>& sortCommands();
    void buildBatches(const std::vector<RenderCommand*>& sorted);
    void addQuadCommand(const QuadCommand& command);
    bool overlapsBatch(const Batch& batch, const Rect& bounds) const;
    void drawBatches();
    void drawQuadBatch(const Batch& batch);

    struct ColorQuad;
    std::vector<ColorQuad*> _colorQuads;  // reused frame after frame
    size_t _colorQuadsUsed = 0;

    std::vector<RenderCommand*> _commands;
    bool _inOrder = true;  // whether the queue is in ascending global order as queued
    float _lastOrder = 0;
    std::vector<uint64_t> _sortKeys;  // per queued command: its order key, then its index
    std::vector<RenderCommand*> _sorted;
    std::vector<CommandInfo> _infos;
    std::vector<V3F_C4B_T2F> _scratch;   // transformed vertices in command order
    size_t _scratchCount = 0;            // of _scratch, the vertices of this frame
    std::vector<V3F_C4B_T2F> _vertices;  // the same in batch order, as uploaded
    bool _joinedEarlierBatch = false;    // whether batch order differs from command order
    std::vector<Batch> _batches;
    std::vector<Mat4> _matrixStack;
    Mat4 _projection;

    uint32_t _vbo = 0, _ibo = 0;
    size_t _vboCapacity = 0;
};

}  // namespace engine
