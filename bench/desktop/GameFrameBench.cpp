// One whole frame of the real game against the board's own update of the same state: the piled
// game of bench/support/PiledGame.h (HUD, balloon, 100 balls, the wild ball's effect) drawn on
// the headless view through the system's GL. Counters: draw calls of the frame, heap
// allocations per steady frame (no window opening or closing).
#include <benchmark/benchmark.h>

#include "bench/support/PiledGame.h"
#include "engine/view/GLViewHeadless.h"

namespace {

// The piled game on a headless view with the system's GL (Mesa's software driver here).
GameScene* game() {
    static GameScene* scene = benchsupport::piledGame(engine::GLViewHeadless::create(
        benchsupport::kFrameViewWidth, benchsupport::kFrameViewHeight));
    return scene;
}

void BM_GameFrame(benchmark::State& state) {
    benchsupport::timeGameFrames(state, game());
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_BoardUpdateInTheGame(benchmark::State& state) {
    benchsupport::timeBoardUpdates(state, game());
}
BENCHMARK(BM_BoardUpdateInTheGame)->Unit(benchmark::kMicrosecond);

}  // namespace
