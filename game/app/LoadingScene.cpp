/*
 * Shows the loading component while a tween of random length fills its bar, then puts a new game
 * scene in its place. create() runs init(), which builds the UI and starts the tween; the tween's
 * completion callback makes the change of scene. A missing root, component or bar does not stop
 * init(), so the scene still moves on.
 */
#include "game/app/LoadingScene.h"

#include <cstdlib>

#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/director/Director.h"
#include "game/data/UserData.h"
#include "game/scene/GameScene.h"
#include "ui/objects/Component.h"
#include "ui/objects/ProgressBar.h"
#include "ui/package/Package.h"
#include "ui/root/Root.h"
#include "ui/tween/Tween.h"

LoadingScene* LoadingScene::create() {
    auto* scene = new LoadingScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

LoadingScene::~LoadingScene() {
    // Either pointer can be null here, as create() also deletes a scene whose init() failed early.
    if (_loading) _loading->release();
    if (_root) _root->release();
}

bool LoadingScene::init() {
    if (!Scene::init()) return false;
    std::srand(static_cast<unsigned>(engine::wallClockSeconds()));
    ui::Package::addPackage("Package1");
    _root = ui::Root::create(this, 1000);
    if (_root) {
        _root->retain();
        _root->makeFullScreen();
    }
    _loading = ui::Package::createObject("Package1", "loading");
    ui::ProgressBar* bar = nullptr;
    if (_loading) {
        _loading->retain();
        _loading->makeFullScreen();
        if (_root) _root->addChild(_loading);
        ui::Object* child = _loading->getChild("n4");
        bar = child ? child->asProgress() : nullptr;
    }
    if (_root) _root->setSoundEnabled(UserData::getInstance()->getEvent(KEY_SOUND, 1) != 0);

    // A draw of 0.5 gives 0.5 * 2.5 + 2.5 = 3.75 seconds.
    _duration = engine::Random::realRange(0.0f, 1.0f) * (MAX_DURATION - MIN_DURATION) + MIN_DURATION;
    ui::Tweener* fill = ui::Tween::to(0, 100, _duration);
    // Without the bar the tween still runs its time, bound to the scene instead.
    if (bar)
        fill->setTarget(bar, ui::TweenProperty::Value);
    else
        fill->setTarget(this);
    // When no game scene can be built, nothing is replaced and this scene stays.
    fill->onComplete([](ui::Tweener*) {
        if (GameScene* game = GameScene::create())
            engine::Director::getInstance()->replaceScene(game);
    });
    return true;
}
