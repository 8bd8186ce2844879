// The library's own CPU per game frame: the piled game of bench/support/PiledGame.h (engine,
// scene, HUD, board, effects, vertex building) on a phone-style surface view whose GL calls go
// to a driver that does nothing (NullGLDriver.cpp), against the board's own update in the same
// scene. The desktop benchmark of the same scene on the system's GL says what a driver adds.
#include <benchmark/benchmark.h>

#include "bench/support/PiledGame.h"
#include "engine/view/GLViewSurface.h"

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
    benchsupport::timeGameFrames(state, game());
}
BENCHMARK(BM_LibraryFrame)->Unit(benchmark::kMicrosecond);

void BM_LibraryFrameBoardUpdate(benchmark::State& state) {
    benchsupport::timeBoardUpdates(state, game());
}
BENCHMARK(BM_LibraryFrameBoardUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
