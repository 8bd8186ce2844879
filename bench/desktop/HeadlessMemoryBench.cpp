// The headless host over a long run: each frame is finished, so the software GL frees what
// the frame's commands held and the process stays flat in memory. The benchmark plays the
// ball picture for 100,000 frames through the host's own step() and reports the resident
// memory after the first 1,000 frames, at the end, and the growth per 1,000 frames between
// (before finishing the frames it grew by about 400 KB a frame).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "desktop/demo/DemoApp.h"
#include "desktop/host/HeadlessHost.h"

namespace {

// Resident set size in KB, from /proc/self/statm.
double residentKB() {
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return static_cast<double>(resident) * (static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024);
}

void BM_HeadlessMemoryOverLongRun(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    constexpr int kWarmUp = 1000;
    double warm = 0, end = 0;
    for (auto _ : state) {
        desktop::DemoApp app;
        desktop::HostOptions options;
        options.headless = true;
        options.frames = frames;
        options.noScreenshot = true;
        desktop::HeadlessHost host(options, &app);
        if (!host.start()) {
            state.SkipWithError("the headless host did not start");
            return;
        }
        for (int i = 0; i < kWarmUp; ++i) host.step();
        warm = residentKB();
        for (int i = kWarmUp; i < frames; ++i) host.step();
        end = residentKB();
        host.finish();
    }
    state.counters["rss_kb_after_1000"] = warm;
    state.counters["rss_kb_end"] = end;
    state.counters["growth_kb_per_1000_frames"] = (end - warm) / ((frames - kWarmUp) / 1000.0);
    state.counters["frames"] = frames;
}

}  // namespace

BENCHMARK(BM_HeadlessMemoryOverLongRun)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
