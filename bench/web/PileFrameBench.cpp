// One frame of web/bench's pile (100 piled balls and a merge burst every half second) through
// the director, renderer and headless GL: the native figure of the browser's frame-time ratio.
#include <benchmark/benchmark.h>

#include "desktop/host/HeadlessHost.h"
#include "desktop/host/HostOptions.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "web/bench/PileFrame.h"

namespace {

void BM_PileFrame(benchmark::State& state) {
    engine::Director::getInstance()->reset();
    desktop::HostOptions options;
    options.headless = true;
    web::PileFrameApp app;
    desktop::HeadlessHost host(options, &app);
    if (!host.start()) {
        state.SkipWithError("the pile did not start (no EGL or no Resources)");
        return;
    }
    for (int i = 0; i < 60; ++i) host.step();  // glyphs, uploads, the first bursts
    for (auto _ : state) host.step();
    state.counters["draw_calls"] =
        engine::Director::getInstance()->getRenderer()->getDrawnBatches();
}
BENCHMARK(BM_PileFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
