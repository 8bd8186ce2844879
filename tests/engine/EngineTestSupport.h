// Shared pieces of the engine's scene, scheduler and input tests: a fixture that gives every
// test a fresh director, and a node that reports what happens to it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
  protected:
    // The scheduler and input tests look at ticks, not pictures: frames draw nothing unless a
    // test installs its own draw hook.
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setDrawHook([](engine::Scene*) {});
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    engine::Director* director() { return engine::Director::getInstance(); }
    // A running scene of size 720 x 1280 without a view.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::createWithSize(engine::Size(720, 1280));
        director()->runWithScene(scene);
        return scene;
    }
};

// Appends "<name>:update", "<name>:draw" to a shared log; sets *destroyed when deleted.
class Probe : public engine::Node {
  public:
    static Probe* create(std::string name, std::vector<std::string>* log = nullptr,
                         bool* destroyed = nullptr) {
        auto* probe = new Probe(std::move(name), log, destroyed);
        probe->init();
        probe->autorelease();
        return probe;
    }
    ~Probe() override {
        if (_destroyed) *_destroyed = true;
    }
    void update(float dt) override {
        if (_log) _log->push_back(getName() + ":update");
        if (onUpdate) onUpdate(dt);
    }
    void draw(engine::Renderer*, const engine::Mat4&, uint32_t) override {
        if (_log) _log->push_back(getName() + ":draw");
    }
    std::function<void(float)> onUpdate;

  private:
    Probe(std::string name, std::vector<std::string>* log, bool* destroyed)
        : _log(log), _destroyed(destroyed) {
        setName(name);
    }
    std::vector<std::string>* _log;
    bool* _destroyed;
};

}  // namespace enginetest
