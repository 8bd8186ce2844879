// The library's own CPU per game frame: the piled game of bench/support/PiledGame.h (engine,
// scene, HUD, board, effects, vertex building) on a phone-style surface view whose GL calls go
// to a driver that does nothing (NullGLDriver.cpp), against the board's own update in the same
// scene. The desktop benchmark of the same scene on the system's GL says what a driver adds.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCount.h"
#include "bench/support/PiledGame.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/view/GLViewSurface.h"
#include "game/board/GameLayer.h"
#include "game/scene/GameScene.h"

namespace {

GameScene* game() {
    static GameScene* scene = [] {
        engine::GLViewSurface* view = engine::GLViewSurface::create("Zorvane");
        view->setFrameSize(benchsupport::kFrameViewWidth, benchsupport::kFrameViewHeight);
        view->setOpenGLReady(true);  // the null driver's context is always current
        return benchsupport::piledGame(view);
    }();
    return scene;
}

void BM_LibraryFrame(benchmark::State& state) {
    GameScene* scene = game();
    engine::Director* director = engine::Director::getInstance();
    if (!benchsupport::steadyGame(state, scene)) return;
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchsupport::allocationCount();
        director->mainLoop(benchsupport::kFrameDt);
        allocations += benchsupport::allocationCount() - before;
    }
    benchsupport::steadyGame(state, scene);
    state.counters["balls"] = static_cast<double>(scene->board->boardBalls().size());
    state.counters["draw_calls"] = director->getRenderer()->getDrawnBatches();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LibraryFrame)->Unit(benchmark::kMicrosecond);

void BM_LibraryFrameBoardUpdate(benchmark::State& state) {
    GameScene* scene = game();
    if (!benchsupport::steadyGame(state, scene)) return;
    for (auto _ : state) scene->board->update(benchsupport::kFrameDt);
    state.counters["balls"] = static_cast<double>(scene->board->boardBalls().size());
}
BENCHMARK(BM_LibraryFrameBoardUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
