// Cost of the action step: one frame of 10,000 nodes, each running an eased back-and-forth
// sequence, next to a plain loop that does the same arithmetic on an array of positions.
// Both report items per second, one item being one running action (or array entry) stepped.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int NODES = 10000;
constexpr float DT = 1.0f / 60;

void BM_ActionManagerFrame(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::createWithSize(engine::Size(720, 1280));
    director->runWithScene(scene);
    for (int i = 0; i < NODES; ++i) {
        engine::Node* node = engine::Node::create();
        node->setPosition(float(i % 720), float(i / 720));
        scene->addChild(node);
        // Out and back in 1 s, eased each way, forever.
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseSineInOut::create(engine::MoveBy::create(0.5f, engine::Vec2(30, 0))),
            engine::EaseQuadraticOut::create(engine::MoveBy::create(0.5f, engine::Vec2(-30, 0))))));
    }
    engine::AutoreleasePool::current().clear();
    engine::ActionManager* manager = director->getActionManager();
    for (auto _ : state) {
        manager->update(DT);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * NODES);
    director->reset();
}
BENCHMARK(BM_ActionManagerFrame)->Unit(benchmark::kMicrosecond);

// The same motion as plain data, through the same easing functions: per entry a clock, a
// start and the position written.
struct PlainMover {
    float x, y;
    float startX;
    double elapsed;
    bool firstStep;
};

void BM_PlainLoopReference(benchmark::State& state) {
    std::vector<PlainMover> movers(NODES);
    for (int i = 0; i < NODES; ++i) {
        movers[i] = {float(i % 720), float(i / 720), float(i % 720), 0, true};
    }
    for (auto _ : state) {
        for (PlainMover& m : movers) {
            if (m.firstStep) {
                m.firstStep = false;
            } else {
                m.elapsed += DT;
            }
            if (m.elapsed >= 1.0) {
                m.elapsed -= 1.0;
                m.startX = m.x;
            }
            float t = float(m.elapsed);
            m.x = t < 0.5f ? m.startX + 30 * engine::easing::sineInOut(t / 0.5f)
                           : m.startX + 30 - 30 * engine::easing::quadraticOut((t - 0.5f) / 0.5f);
        }
        benchmark::DoNotOptimize(movers.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * NODES);
}
BENCHMARK(BM_PlainLoopReference)->Unit(benchmark::kMicrosecond);

}  // namespace
