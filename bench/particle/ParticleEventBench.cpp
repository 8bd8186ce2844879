// Effect events: the frame of an emitter whose every particle has one event due per frame, the
// emitter deep in a tree of moved, turned and scaled nodes. Each event's position goes from the
// emitter's space to its owner's parent's; items are dispatched events.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleGroup.h"
#include "game/particle/ParticleLayer.h"
#include "game/particle/ParticleSystemQuadExtend.h"

namespace {

using TL = ExtendParticleData;

constexpr int kEventType = 7;
constexpr float kFrame = 1.f / 60;

// One group "fx" with one emitter of `count` particles living 100 frames, with an event at
// every whole percent of a particle's life.
std::unique_ptr<ExtendParticleDataManager> eventEffect(int count) {
    auto m = std::make_unique<ExtendParticleDataManager>();
    m->version = 106;
    ParticleGroupEditorData& g = m->groups["fx"];
    g.manager = m.get();
    g.name = "fx";
    ParticleLayerEditorData& l = g.layers["main"];
    l.manager = m.get();
    l.name = "main";
    l.fullPath = "fx\\main";
    ParticleEmitterEditorData& e = l.emitters["e"];
    e.manager = m.get();
    e.name = "e";
    e.fullPath = "fx\\main\\e";
    ExtendParticleData& d = m->emitterData[e.fullPath];
    d.namePath = e.fullPath;
    d.totalParticles = count;
    d.duration = 1000;
    d.continuousEmission = false;
    d.blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    const std::pair<TL::TimeLineType, float> lines[] = {
        {TL::MaxCount, float(count)}, {TL::Life, 100 * kFrame}, {TL::Speed, 30},
        {TL::AngleVar, 180},          {TL::SpeedScale, 100},    {TL::SizeScale, 100},
        {TL::StartSize, 10},          {TL::EndSize, -1},
    };
    for (auto& [type, value] : lines) d.timeLines[type].points = {{0, value}, {100, value}};
    for (int percent = 0; percent <= 100; ++percent)
        d.particleEvents.emplace_back(float(kEventType), float(percent), "", 0, 0.f, "");
    return m;
}

void BM_ParticleEventFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto m = eventEffect(count);
    long events = 0;
    m->eventHandlers[kEventType] = [&events](int, const std::string&, int, float,
                                             const std::string&, engine::Node*, engine::Node*,
                                             float x, float y) {
        benchmark::DoNotOptimize(x + y);
        ++events;
    };
    // Six levels of moved, turned and scaled nodes above the group.
    engine::Node* top = engine::Node::create();
    top->retain();
    engine::Node* parent = top;
    for (int level = 0; level < 6; ++level) {
        engine::Node* node = engine::Node::create();
        node->setPosition(10.f + level, 20.f - level);
        node->setRotation(7.f * level);
        node->setScale(1.1f);
        parent->addChild(node);
        parent = node;
    }
    ParticleGroup* group = ParticleGroup::create(m.get(), "fx");
    parent->addChild(group);
    ParticleSystemExtend* emitter = nullptr;
    for (engine::Node* child : group->getChildren())
        if (auto* layer = dynamic_cast<ParticleLayer*>(child))
            emitter = layer->emittersByName.begin()->second;
    for (int i = 0; i < 120; ++i) emitter->update(kFrame);  // a full pool at every age

    events = 0;
    for (auto _ : state) emitter->update(kFrame);
    state.SetItemsProcessed(events);
    state.counters["events/frame"] = double(events) / double(state.iterations());
    state.counters["ns/event"] = benchmark::Counter(
        double(events), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    top->release();
}

}  // namespace

BENCHMARK(BM_ParticleEventFrame)->Arg(1000)->Arg(10000);
