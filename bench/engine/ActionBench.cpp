// Cost of the action step: one frame of 10,000 nodes, each running an eased back-and-forth
// sequence, next to the same motion moved by hand: a plain loop that does the same arithmetic
// and sets the position of the same kind of nodes, made the same way in a scene of their own.
// So both sides touch the nodes, and the ratio is what the actions add to moving them; a third
// loop does the arithmetic on an array alone (the floor of the arithmetic, reported).
// All report items per second, one item being one running action (or node, or entry) stepped.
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

// A running scene of NODES plain nodes, each at its start; made alike for both sides.
std::vector<engine::Node*> makeNodes() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::createWithSize(engine::Size(720, 1280));
    director->runWithScene(scene);
    std::vector<engine::Node*> nodes;
    nodes.reserve(NODES);
    for (int i = 0; i < NODES; ++i) {
        engine::Node* node = engine::Node::create();
        node->setPosition(float(i % 720), float(i / 720));
        scene->addChild(node);
        nodes.push_back(node);
    }
    return nodes;
}

void BM_ActionManagerFrame(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    for (engine::Node* node : makeNodes()) {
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

// One step of a mover: the clock as an interval action counts it (no time in the first step),
// a pass of 1 s out and back, eased each way.
inline void stepMover(PlainMover& m) {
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

// The motion by hand on the nodes themselves: per node its mover, then its position set.
void BM_NodesMovedByHand(benchmark::State& state) {
    std::vector<engine::Node*> nodes = makeNodes();
    std::vector<PlainMover> movers(NODES);
    for (int i = 0; i < NODES; ++i) {
        movers[i] = {float(i % 720), float(i / 720), float(i % 720), 0, true};
    }
    engine::AutoreleasePool::current().clear();
    for (auto _ : state) {
        for (int i = 0; i < NODES; ++i) {
            PlainMover& m = movers[i];
            stepMover(m);
            nodes[i]->setPosition(m.x, m.y);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * NODES);
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_NodesMovedByHand)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopReference(benchmark::State& state) {
    std::vector<PlainMover> movers(NODES);
    for (int i = 0; i < NODES; ++i) {
        movers[i] = {float(i % 720), float(i / 720), float(i % 720), 0, true};
    }
    for (auto _ : state) {
        for (PlainMover& m : movers) stepMover(m);
        benchmark::DoNotOptimize(movers.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * NODES);
}
BENCHMARK(BM_PlainLoopReference)->Unit(benchmark::kMicrosecond);

}  // namespace
