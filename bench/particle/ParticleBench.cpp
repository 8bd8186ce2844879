// Particle runtime costs. The frame of one emitter (update plus quad building) in gravity mode
// with colour, size and spin changes, per alive particle, beside a plain loop that streams the
// same arrays and quads once (the memory floor); the same with particles that live two frames
// (churn: half the pool dies and is reborn every frame); loading the game's effect file beside
// reading its bytes. Counter allocs: heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCount.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleSystemQuadExtend.h"

namespace {

using TL = ExtendParticleData;

void constant(ExtendParticleData& d, TL::TimeLineType type, float value) {
    d.timeLines[type].points = {{0, value}, {100, value}};
}

// An effect file with one gravity-mode emitter of `count` particles living `life` seconds.
std::unique_ptr<ExtendParticleDataManager> effectFile(int count, float life) {
    auto m = std::make_unique<ExtendParticleDataManager>();
    ExtendParticleData& d = m->emitterData["fx\\main\\e"];
    d.namePath = "fx\\main\\e";
    d.totalParticles = count;
    d.duration = 1000;
    d.continuousEmission = false;  // refills the pool every frame
    d.blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    const std::pair<TL::TimeLineType, float> lines[] = {
        {TL::MaxCount, float(count)},
        {TL::Life, life},
        {TL::LifeVar, life * 0.1f},
        {TL::AngleVar, 180},
        {TL::Speed, 80},
        {TL::SpeedVar, 20},
        {TL::GravityY, -50},
        {TL::RadialAccel, 5},
        {TL::TangentialAccel, 3},
        {TL::RadialAccelScale, 100},
        {TL::TangentialAccelScale, 100},
        {TL::SpeedScale, 100},
        {TL::SizeScale, 100},
        {TL::ZoneWidth, 200},
        {TL::ZoneHeight, 200},
        {TL::StartSize, 20},
        {TL::EndSize, 5},
        {TL::StartSpinVar, 180},
        {TL::EndSpin, 90},
        {TL::StartColorR, 255},
        {TL::StartColorG, 200},
        {TL::StartColorB, 100},
        {TL::StartColorA, 255},
        {TL::EndColorR, 100},
        {TL::EndColorA, 0},
    };
    for (auto& [type, value] : lines) constant(d, type, value);
    m->installDefaultEventHandlers();
    return m;
}

// One frame of an emitter whose pool is full; items are alive particles.
void runEmitter(benchmark::State& state, float life) {
    const int count = static_cast<int>(state.range(0));
    auto m = effectFile(count, life);
    ParticleSystemQuadExtend* e = ParticleSystemQuadExtend::create(m.get());
    e->retain();
    e->editorPath = "fx\\main\\e";
    e->initWithExtendParticalDataNamePath("fx\\main\\e");
    for (int i = 0; i < 10; ++i) e->update(1.f / 60);
    long alive = 0, frames = 0;
    const long before = benchsupport::allocationCount();
    for (auto _ : state) {
        e->update(1.f / 60);
        alive += e->particleCount;
        ++frames;
        benchmark::DoNotOptimize(e->quads);
    }
    state.counters["allocs"] = double(benchsupport::allocationCount() - before) / double(frames);
    state.counters["alive"] = double(alive) / double(frames);
    state.SetItemsProcessed(alive);
    state.counters["ns/particle"] = benchmark::Counter(
        double(alive), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    e->release();
}

void BM_EmitterFrame(benchmark::State& state) {
    runEmitter(state, 1e6f);
}

void BM_EmitterFrameChurn(benchmark::State& state) {
    runEmitter(state, 2.f / 60);
}

// The floor: every array the frame touches read once and written once, and every quad written.
void BM_StreamFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ParticleDataExtend p;
    p.init(count);
    std::vector<engine::V3F_C4B_T2F_Quad> quads(static_cast<size_t>(count));
    float* arrays[] = {
        p.posX,        p.posY,           p.prevX,       p.prevY,       p.dirX,
        p.dirY,        p.startPosX,      p.startPosY,   p.colorR,      p.colorG,
        p.colorB,      p.colorA,         p.deltaColorR, p.deltaColorG, p.deltaColorB,
        p.deltaColorA, p.size,           p.deltaSize,   p.rotation,    p.deltaRotation,
        p.timeToLive,  p.prevTimeToLive, p.totalLife,   p.radialAccel, p.tangentialAccel};
    for (auto _ : state) {
        for (float* a : arrays)
            for (int i = 0; i < count; ++i) a[i] += 1.f;
        for (int i = 0; i < count; ++i) {
            const float x = p.posX[i], y = p.posY[i];
            engine::V3F_C4B_T2F_Quad& q = quads[static_cast<size_t>(i)];
            q.bl.vertices = {x, y, 0};
            q.br.vertices = {x + 1, y, 0};
            q.tl.vertices = {x, y + 1, 0};
            q.tr.vertices = {x + 1, y + 1, 0};
            q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = engine::Color4B::WHITE;
        }
        benchmark::DoNotOptimize(quads.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.counters["ns/particle"] =
        benchmark::Counter(double(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::string gameEffectFile() {
    return engine::FileUtils::executableDir() + "/../Resources/ParticleEx/particle.bin";
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

void BM_LoadGameEffects(benchmark::State& state) {
    const std::string path = gameEffectFile();
    if (readBytes(path).empty()) {
        state.SkipWithError("Resources/ParticleEx/particle.bin is missing; build zv_resources");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<ExtendParticleDataManager> m(
            ExtendParticleDataManager::createWithData(readBytes(path), path));
        benchmark::DoNotOptimize(m.get());
    }
}

void BM_ReadGameEffectBytes(benchmark::State& state) {
    const std::string path = gameEffectFile();
    for (auto _ : state) {
        std::vector<uint8_t> bytes = readBytes(path);
        benchmark::DoNotOptimize(bytes.data());
    }
}

}  // namespace

BENCHMARK(BM_StreamFloor)->Arg(1000)->Arg(10000);
BENCHMARK(BM_EmitterFrame)->Arg(1000)->Arg(10000);
BENCHMARK(BM_EmitterFrameChurn)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ReadGameEffectBytes);
BENCHMARK(BM_LoadGameEffects);
