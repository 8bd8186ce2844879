// A running scene with a UI root and Package1 loaded, driven frame by frame like the game:
// the director's main loop at 1/60 s, touches through the engine's event dispatcher, and the
// silent audio back end so sounds can be counted.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "ui/objects/Button.h"
#include "ui/objects/Component.h"
#include "ui/package/Package.h"
#include "ui/root/Root.h"
#include "ui/root/Window.h"
#include "ui/tween/TweenManager.h"

class UiFixture : public ::testing::Test {
  protected:
    static constexpr float DT = 1.0f / 60;

    void SetUp() override {
        director()->reset();
        engine::AudioEngine::useBackend(std::make_unique<engine::SilentAudioBackend>());
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        package = ui::Package::addPackage("Package1");
        ASSERT_NE(package, nullptr);
        root = ui::Root::create(scene, 1000);
        root->retain();
    }

    void TearDown() override {
        ui::TweenManager::getInstance()->killAll();
        root->release();
        director()->reset();
        engine::AudioEngine::end();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(DT);
    }

    // A component of Package1 added to the root (the root keeps it).
    ui::Component* show(const char* name) {
        ui::Component* c = package->createObject(name);
        EXPECT_NE(c, nullptr) << name;
        if (c) root->addChild(c);
        return c;
    }

    static void touch(engine::EventTouch::EventCode code, engine::Touch* t) {
        engine::EventTouch event(code, {t});
        director()->getEventDispatcher()->dispatchEvent(&event);
    }

    // A finger that goes down at `down` and up at `up` (world space).
    static void tap(const engine::Vec2& down, const engine::Vec2& up) {
        engine::Touch t;
        t.setTouchInfo(1, down);
        touch(engine::EventTouch::EventCode::BEGAN, &t);
        if (up != down) {
            t.moveTo(up);
            touch(engine::EventTouch::EventCode::MOVED, &t);
        }
        touch(engine::EventTouch::EventCode::ENDED, &t);
    }
    static void tap(const engine::Vec2& at) { tap(at, at); }

    // The world position of an object's centre.
    static engine::Vec2 centreOf(ui::Object* o) {
        return o->localToWorld({o->getWidth() / 2, o->getHeight() / 2});
    }

    engine::Scene* scene = nullptr;
    ui::Package* package = nullptr;
    ui::Root* root = nullptr;
};
