// Renderer cost per frame: the commands of a demo-like board (100 balls with their number
// labels, a colour layer, a line of text) and of 2,000 sprites of one sheet, batched on the
// CPU alone and drawn through the headless GL view, and beside the sprites a plain loop that
// does the least any batcher must: the four corners of every sprite through its transform into
// the vertex bytes of one array. Counters: draw calls per frame and heap allocations per steady
// frame (operator new calls).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCount.h"

#include <cmath>
#include <vector>

#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/view/GLViewHeadless.h"

using namespace engine;

namespace {

V3F_C4B_T2F_Quad quad(float x, float y, float w, float h) {
    V3F_C4B_T2F_Quad q;
    q.bl = {{x, y, 0}, Color4B::WHITE, {0, 1}};
    q.br = {{x + w, y, 0}, Color4B::WHITE, {1, 1}};
    q.tl = {{x, y + h, 0}, Color4B::WHITE, {0, 0}};
    q.tr = {{x + w, y + h, 0}, Color4B::WHITE, {1, 0}};
    return q;
}

// What the nodes of a frame submit: one command per node, with its model-view transform.
struct Submission {
    Texture2D* texture;
    std::vector<V3F_C4B_T2F_Quad> quads;
    Mat4 transform;
    QuadCommand command;
};

struct Frame {
    Texture2D sheet, font, white;
    std::vector<Submission> nodes;

    void add(Texture2D* t, std::vector<V3F_C4B_T2F_Quad> q, const Mat4& m) {
        nodes.push_back(Submission{t, std::move(q), m, QuadCommand()});
    }
    void submit(Renderer& renderer) {
        for (Submission& s : nodes) {
            s.command.init(0, s.texture, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, s.quads.data(),
                           s.quads.size(), s.transform, 0);
            renderer.addCommand(&s.command);
        }
    }
};

// The board: a colour layer, a pile of 100 touching balls (diameter 90) in rows, each with a
// label of up to four glyphs in its middle, and a 20-glyph text at the top.
// With `glyphsInSheet` the font's page is the sprite sheet itself (one texture for both).
void buildDemo(Frame& f, bool glyphsInSheet = false) {
    Texture2D* font = glyphsInSheet ? &f.sheet : &f.font;
    f.nodes.reserve(256);
    f.add(&f.white, {quad(0, 0, 720, 1280)}, Mat4());
    for (int i = 0; i < 100; ++i) {
        int row = i / 8, col = i % 8;
        float x = 45 + col * 90 + (row % 2) * 45, y = 1235 - row * 78;
        Mat4 m = Mat4::translation(x, y, 0) * Mat4::rotationZ(i * 0.3f);
        f.add(&f.sheet, {quad(-45, -45, 90, 90)}, m);
        std::vector<V3F_C4B_T2F_Quad> glyphs;
        int n = 1 + i % 4;
        for (int g = 0; g < n; ++g) glyphs.push_back(quad(g * 14.f, 0, 13, 22));
        f.add(font, glyphs, m * Mat4::translation(-n * 7.f, -11, 0));
    }
    std::vector<V3F_C4B_T2F_Quad> text;
    for (int g = 0; g < 20; ++g) text.push_back(quad(g * 16.f, 0, 15, 24));
    f.add(font, text, Mat4::translation(200, 1250, 0));
}

void buildSprites(Frame& f, int count) {
    f.nodes.reserve(count);
    for (int i = 0; i < count; ++i) {
        float x = static_cast<float>(i % 50) * 14, y = static_cast<float>(i / 50) * 30;
        f.add(&f.sheet, {quad(-16, -16, 32, 32)}, Mat4::translation(x, y, 0));
    }
}

void runFrames(benchmark::State& state, Frame& frame, bool withGL) {
    GLViewHeadless* view = nullptr;
    Renderer renderer;
    if (withGL) {
        view = GLViewHeadless::create(720, 1280);
        if (!view) {
            state.SkipWithError("no headless GL context");
            return;
        }
        view->retain();
        view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
        view->makeCurrent();
        view->applyViewport();
        const uint8_t pixel[4] = {255, 255, 255, 255};
        for (Texture2D* t : {&frame.sheet, &frame.font, &frame.white})
            t->initWithData(pixel, 1, 1, true);
        renderer.initGL();
        renderer.setProjectionMatrix(view->getProjection());
    }
    size_t quads = 0;
    for (auto& s : frame.nodes) quads += s.quads.size();
    // Two warm-up frames let every buffer reach its size.
    for (int i = 0; i < 2; ++i) {
        frame.submit(renderer);
        renderer.render();
    }
    long allocationsBefore = benchsupport::allocationCount();
    for (auto _ : state) {
        renderer.clearScreen(Color4F(0, 0, 0, 1));
        frame.submit(renderer);
        renderer.render();
    }
    long allocations = benchsupport::allocationCount() - allocationsBefore;
    if (view) {
        view->swapBuffers();
        view->release();
    }
    state.counters["draw_calls"] = renderer.getDrawnBatches();
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frame.nodes.size()));
}

void BM_DemoScene_Batching(benchmark::State& state) {
    Frame f;
    buildDemo(f);
    runFrames(state, f, false);
}
void BM_DemoScene_GL(benchmark::State& state) {
    Frame f;
    buildDemo(f);
    runFrames(state, f, true);
}
void BM_DemoScene_GlyphsInSheet_GL(benchmark::State& state) {
    Frame f;
    buildDemo(f, true);
    runFrames(state, f, true);
}
void BM_SpritesOfOneSheet_Batching(benchmark::State& state) {
    Frame f;
    buildSprites(f, static_cast<int>(state.range(0)));
    runFrames(state, f, false);
}
void BM_SpritesOfOneSheet_GL(benchmark::State& state) {
    Frame f;
    buildSprites(f, static_cast<int>(state.range(0)));
    runFrames(state, f, true);
}

// The floor of the sprite frame: per sprite its four corners through its model-view matrix
// (the same arithmetic the renderer does) into the vertex bytes of one array.
void BM_PlainSpriteLoop(benchmark::State& state) {
    Frame f;
    buildSprites(f, static_cast<int>(state.range(0)));
    std::vector<V3F_C4B_T2F> vertices(f.nodes.size() * 4);
    for (auto _ : state) {
        V3F_C4B_T2F* out = vertices.data();
        for (const Submission& s : f.nodes) {
            const float* t = s.transform.m;
            const V3F_C4B_T2F* src = &s.quads[0].tl;
            for (int v = 0; v < 4; ++v, ++out) {
                const Vec3& p = src[v].vertices;
                out->vertices = {t[0] * p.x + t[4] * p.y + t[8] * p.z + t[12],
                                 t[1] * p.x + t[5] * p.y + t[9] * p.z + t[13],
                                 t[2] * p.x + t[6] * p.y + t[10] * p.z + t[14]};
                out->colors = src[v].colors;
                out->texCoords = src[v].texCoords;
            }
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.nodes.size()));
}

}  // namespace

BENCHMARK(BM_PlainSpriteLoop)->Arg(2000);
BENCHMARK(BM_DemoScene_Batching);
BENCHMARK(BM_DemoScene_GL);
BENCHMARK(BM_DemoScene_GlyphsInSheet_GL);
BENCHMARK(BM_SpritesOfOneSheet_Batching)->Arg(200)->Arg(2000);
BENCHMARK(BM_SpritesOfOneSheet_GL)->Arg(2000);
