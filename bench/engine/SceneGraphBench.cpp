// Scene-graph costs: node-to-world transforms of a tree of 10,000 leaves (cached, all dirty,
// and the traversal's model-view pass), and one frame of 10,000 nodes each running an eased
// sequence next to the same nodes moved by per-frame updates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Node;
using engine::Vec2;

// 10 groups of 10 groups of 100 leaves: 10,110 nodes, every one turned, scaled and moved.
struct Tree {
    // The tree keeps one reference of its own to the root; the pointers in all and leaves are
    // borrowed and valid only while the root lives.
    Node* root = nullptr;
    // Groups and leaves, each parent before its children. The root is not in it, so loops over all
    // never turn the root.
    std::vector<Node*> all;
    std::vector<Node*> leaves;

    Tree() {
        root = Node::create();
        root->retain();
        for (int a = 0; a < 10; ++a) {
            Node* ga = add(root, a);
            for (int b = 0; b < 10; ++b) {
                Node* gb = add(ga, b);
                for (int c = 0; c < 100; ++c) leaves.push_back(add(gb, c));
            }
        }
        // Drains the references left by create() now, outside the timed loops. The root outlives
        // this through its retain, the other nodes through their parents, so it has to come after
        // the whole tree is linked.
        engine::AutoreleasePool::current().clear();
    }
    ~Tree() { root->release(); }
    // Derives varied but repeatable values from the index: i = 99 gives position (99, 1), rotation
    // 8 and scale 1.00.
    Node* add(Node* parent, int i) {
        Node* n = Node::create();
        n->setPosition(float(i), float(i % 7));
        n->setRotation(float(i % 13));
        n->setScale(1.f + float(i % 3) * 0.01f);
        n->setContentSize(engine::Size(10, 10));
        n->setAnchorPoint(Vec2(0.5f, 0.5f));
        parent->addChild(n);
        all.push_back(n);
        return n;
    }
};

// Nothing moves between iterations, so only the first can meet transforms that are not built yet.
void BM_NodeToWorld_Cached(benchmark::State& state) {
    Tree tree;
    for (auto _ : state) {
        float sum = 0;
        for (Node* leaf : tree.leaves) sum += leaf->convertToWorldSpace(Vec2(1, 1)).x;
        benchmark::DoNotOptimize(sum);
    }
    // An item is one leaf converted; the 110 group nodes add to the time but not to the count.
    state.SetItemsProcessed(state.iterations() * int64_t(tree.leaves.size()));
}
BENCHMARK(BM_NodeToWorld_Cached)->Unit(benchmark::kMicrosecond);

void BM_NodeToWorld_AllDirty(benchmark::State& state) {
    Tree tree;
    float angle = 0;
    for (auto _ : state) {
        // A fresh angle for each pass; the first, 0.5, already differs from the whole-number
        // rotations set by add().
        angle += 0.5f;
        // The setters run inside the timed loop, so their cost is part of the figure.
        for (Node* n : tree.all) n->setRotation(angle);
        float sum = 0;
        for (Node* leaf : tree.leaves) sum += leaf->convertToWorldSpace(Vec2(1, 1)).x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(tree.leaves.size()));
}
BENCHMARK(BM_NodeToWorld_AllDirty)->Unit(benchmark::kMicrosecond);

// The traversal computes every model-view once per node from its parent's.
void BM_VisitModelView_AllDirty(benchmark::State& state) {
    Tree tree;
    float angle = 0;
    for (auto _ : state) {
        angle += 0.5f;
        for (Node* n : tree.all) n->setRotation(angle);
        tree.root->visit(nullptr, engine::Mat4::IDENTITY, 0);
        // One matrix element is enough to read here, as visit() has already done the work for the
        // whole tree.
        benchmark::DoNotOptimize(tree.leaves.back()->getModelViewTransform().m[12]);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(tree.leaves.size()));
}
BENCHMARK(BM_VisitModelView_AllDirty)->Unit(benchmark::kMicrosecond);

constexpr int kMovers = 10000;

// Fills movers with borrowed pointers: the scene holds the nodes, so callers must not use them
// after they reset the director.
engine::Scene* sceneOfMovers(std::vector<Node*>& movers) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::createWithSize(engine::Size(720, 1280));
    director->runWithScene(scene);
    for (int i = 0; i < kMovers; ++i) {
        Node* n = Node::create();
        n->setPosition(float(i % 720), float(i % 1280));
        scene->addChild(n);
        movers.push_back(n);
    }
    return scene;
}

void BM_Frame_EasedSequences(benchmark::State& state) {
    std::vector<Node*> movers;
    sceneOfMovers(movers);
    for (Node* n : movers) {
        // Each node gets its own action objects, because an action carries the progress of the
        // node that runs it.
        auto* there = engine::EaseSineInOut::create(engine::MoveBy::create(1.f, Vec2(100, 0)));
        auto* back = engine::EaseSineInOut::create(engine::MoveBy::create(1.f, Vec2(-100, 0)));
        n->runAction(engine::RepeatForever::create(engine::Sequence::create(there, back)));
    }
    engine::Director* director = engine::Director::getInstance();
    // Times the whole main loop, not the action step alone; at 1/60 s a frame, one out-and-back
    // cycle takes 120 iterations.
    for (auto _ : state) director->mainLoop(1.f / 60);
    state.SetItemsProcessed(state.iterations() * kMovers);
    director->reset();
}
BENCHMARK(BM_Frame_EasedSequences)->Unit(benchmark::kMicrosecond);

// The same motion written by hand in per-frame updates, for scale.
void BM_Frame_ScheduledUpdates(benchmark::State& state) {
    std::vector<Node*> movers;
    sceneOfMovers(movers);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    for (Node* n : movers) {
        // On the heap because the callback outlives this loop pass; copies of the lambda would
        // still share one clock.
        auto clock = std::make_shared<float>(0.f);
        float x0 = n->getPositionX();
        scheduler->scheduleUpdate(n, 0, false, [n, clock, x0](float dt) {
            *clock += dt;
            // Folds the clock into the 2 s cycle: at 2.5 s t is 0.5, eased is 0.5 and the node
            // stands at x0 + 50, on its way out.
            float t = std::fmod(*clock, 2.f);
            float eased = t < 1 ? -0.5f * (std::cos(3.14159265f * t) - 1)
                                : -0.5f * (std::cos(3.14159265f * (t - 1)) - 1);
            // Computed from the fixed x0 rather than added to the current position, so rounding
            // does not build up over a long run. Both branches meet at x0 + 100 when t is 1.
            n->setPositionX(x0 + (t < 1 ? 100 * eased : 100 - 100 * eased));
        });
    }
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(1.f / 60);
    state.SetItemsProcessed(state.iterations() * kMovers);
    director->reset();
}
BENCHMARK(BM_Frame_ScheduledUpdates)->Unit(benchmark::kMicrosecond);

}  // namespace
