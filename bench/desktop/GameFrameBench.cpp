// One whole frame of the real game against the board's own update of the same state: the piled
// game of bench/support/PiledGame.h (HUD, balloon, 100 balls, the wild ball's effect) drawn on
// the headless view through the system's GL. Counters: draw calls of the frame, heap
// allocations per steady frame (no window opening or closing).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCount.h"
#include "bench/support/PiledGame.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/view/GLViewHeadless.h"
#include "game/board/GameLayer.h"
#include "game/scene/GameScene.h"

namespace {

// The piled game on a headless view with the system's GL (Mesa's software driver here).
GameScene* game() {
    static GameScene* scene = benchsupport::piledGame(engine::GLViewHeadless::create(
        benchsupport::kFrameViewWidth, benchsupport::kFrameViewHeight));
    return scene;
}

void BM_GameFrame(benchmark::State& state) {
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
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_BoardUpdateInTheGame(benchmark::State& state) {
    GameScene* scene = game();
    if (!benchsupport::steadyGame(state, scene)) return;
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchsupport::allocationCount();
        scene->board->update(benchsupport::kFrameDt);
        allocations += benchsupport::allocationCount() - before;
    }
    state.counters["balls"] = static_cast<double>(scene->board->boardBalls().size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BoardUpdateInTheGame)->Unit(benchmark::kMicrosecond);

}  // namespace
