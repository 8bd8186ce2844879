// Fixtures of the emitter, group and path tests: effect files built in memory (groups, layers,
// emitters and their records, with constant or shaped time lines), and a test base that runs a
// scene through the real director at 60 frames a second.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleGroup.h"
#include "game/particle/ParticleLayer.h"
#include "game/particle/ParticleRuntime.h"
#include "game/particle/ParticleSystemQuadExtend.h"

namespace fxtest {

using TL = ExtendParticleData;

inline void constant(ExtendParticleData& d, TL::TimeLineType type, float value) {
    d.timeLines[type].points = {{0, value}, {100, value}};
}

inline void shaped(ExtendParticleData& d, TL::TimeLineType type, std::vector<engine::Vec2> points) {
    d.timeLines[type].points = std::move(points);
}

// An effect file in memory.
struct Effects {
    ExtendParticleDataManager m;

    Effects() {
        m.version = 106;
        m.installDefaultEventHandlers();
    }

    // The record of emitter `group\main\name` (creating group, layer and emitter as needed):
    // a visible, still, long-lived emitter with a pool of `capacity`.
    ExtendParticleData& emitter(const std::string& group, const std::string& name,
                                int capacity = 10) {
        ParticleGroupEditorData& g = m.groups[group];
        g.manager = &m;
        g.name = group;
        ParticleLayerEditorData& l = g.layers["main"];
        l.manager = &m;
        l.name = "main";
        l.fullPath = group + "\\main";
        ParticleEmitterEditorData& e = l.emitters[name];
        e.manager = &m;
        e.name = name;
        e.fullPath = l.fullPath + "\\" + name;
        return record(e.fullPath, capacity);
    }

    // The record of a nested emitter below the emitter whose full path is `parent`.
    ExtendParticleData& nested(const std::string& parent, const std::string& name,
                               int capacity = 5) {
        std::vector<std::string> parts = splitParticleNamePath(parent);
        ParticleEmitterEditorData* e = m.getParticleEmitterEditorData(parts);
        EXPECT_NE(e, nullptr) << parent;
        ParticleEmitterEditorData& child = e->children[name];
        child.manager = &m;
        child.name = name;
        child.fullPath = parent + "\\" + name;
        return record(child.fullPath, capacity);
    }

    ExtendParticleData& record(const std::string& path, int capacity) {
        ExtendParticleData& d = m.emitterData[path];
        d.namePath = path;
        d.totalParticles = capacity;
        d.duration = 1;
        d.blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
        constant(d, TL::MaxCount, static_cast<float>(capacity));
        constant(d, TL::Life, 100);
        constant(d, TL::SizeScale, 100);
        constant(d, TL::SpeedScale, 100);
        constant(d, TL::StartSize, 10);
        constant(d, TL::EndSize, -1);
        return d;
    }
};

class ParticleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        director()->reset();
        std::srand(7);
        engine::Random::seed(7);
        ParticleRuntime::install(&runtime);  // each test's own controls and registry
        scene = engine::Scene::createWithSize(engine::Size(720, 1280));
        director()->runWithScene(scene);
    }
    void TearDown() override {
        director()->reset();  // the emitters leave the test's registry first
        ParticleRuntime::install(nullptr);
    }

    engine::Director* director() { return engine::Director::getInstance(); }
    void frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) director()->mainLoop(dt);
    }
    // A lone emitter of the record `path`, in the scene at `position`.
    ParticleSystemQuadExtend* emitterIn(Effects& fx, const std::string& path,
                                        engine::Vec2 position = {360, 640}) {
        ParticleSystemQuadExtend* e = ParticleSystemQuadExtend::create(&fx.m);
        EXPECT_TRUE(e);
        e->editorPath = path;
        EXPECT_TRUE(e->initWithExtendParticalDataNamePath(path));
        e->setPosition(position);
        scene->addChild(e);
        return e;
    }

    engine::Scene* scene = nullptr;
    ParticleRuntime runtime;
};

}  // namespace fxtest
