// Shared pieces of the action tests: a fixture with a fresh director and a running scene that
// steps whole frames, a node that reports its destruction, and an action that records the
// times it is updated with.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace actiontest {

inline constexpr float FRAME = 1.0f / 60;

// What a RecordingAction saw.
struct Record {
    std::vector<float> times;  // every update(t)
    int starts = 0;
    int stops = 0;
};

class ActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        director()->reset();
        scene = engine::Scene::createWithSize(engine::Size(720, 1280));
        director()->runWithScene(scene);
    }
    void TearDown() override { director()->reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    // One whole frame: queue, actions, updates, timers, autorelease pool.
    static void frame(float dt = FRAME) { director()->mainLoop(dt); }
    static void frames(int count, float dt = FRAME) {
        for (int i = 0; i < count; ++i) frame(dt);
    }
    // A plain node in the running scene.
    engine::Node* addNode() {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        return node;
    }

    // A record that outlives the actions of the test (they stop in TearDown).
    Record& newRecord() { return _records.emplace_back(); }

    engine::Scene* scene = nullptr;

  private:
    std::deque<Record> _records;
};

// A node that sets *destroyed when it is deleted.
class WatchedNode : public engine::Node {
  public:
    static WatchedNode* create(bool* destroyed) {
        auto* node = new WatchedNode(destroyed);
        node->init();
        node->autorelease();
        return node;
    }
    ~WatchedNode() override { *_destroyed = true; }

  private:
    explicit WatchedNode(bool* destroyed) : _destroyed(destroyed) {}
    bool* _destroyed;
};

// A timed action that only records its calls.
class RecordingAction : public engine::ActionInterval {
  public:
    static RecordingAction* create(float duration, Record* record) {
        return engine::autoreleased(new RecordingAction(duration, record));
    }
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        ++_record->starts;
    }
    void stop() override {
        ++_record->stops;
        ActionInterval::stop();
    }
    void update(float t) override { _record->times.push_back(t); }
    RecordingAction* clone() const override { return create(_duration, _record); }

  private:
    RecordingAction(float duration, Record* record) : _record(record) {
        initWithDuration(duration);
    }
    Record* _record;
};

}  // namespace actiontest
