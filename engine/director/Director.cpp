/*
 * Owns the scheduler, action manager, event dispatcher and renderer and drives them frame by
 * frame. mainLoop ticks the scheduler, swaps in a waiting scene, draws and then drains the
 * autorelease pool. While a scene runs, replaceScene only stores the request in _nextScene, so the
 * running scene stays in place until the tick is over. The director holds one reference each to
 * the view, the running scene and the waiting scene.
 */
#include "engine/director/Director.h"

#include "engine/base/FunctionQueue.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLView.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive main() still reach its services.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()),
      _renderer(std::make_unique<Renderer>()) {
    _scheduler->setActionManager(_actionManager.get());
}

Director::~Director() = default;

// --- View ----------------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

Size Director::getWinSize() const {
    return _view ? _view->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return _view ? _view->getVisibleOrigin() : Vec2::ZERO;
}

// --- Scenes --------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director: runWithScene with a null scene");
        return;
    }
    if (_runningScene) {
        log("Director: runWithScene while a scene runs; replacing it");
        replaceScene(scene);
        return;
    }
    scene->retain();
    // Set before onEnter, so a replaceScene call made from there is stored for the next swap
    // instead of starting a second scene at once.
    _runningScene = scene;
    _eventDispatcher->setRunningScene(scene);
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: replaceScene with a null scene");
        return;
    }
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    // A repeated request must not add a second reference, since setNextScene takes over just one.
    if (scene == _nextScene) return;
    scene->retain();
    // The last request before the swap wins; the one it displaces is released without being
    // entered.
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    // Cleared before any scene callback, so a replaceScene call from onExit, cleanup or onEnter
    // survives as the next request.
    _nextScene = nullptr;
    Scene* old = _runningScene;
    _runningScene = next;
    _eventDispatcher->setRunningScene(next);
    // The old scene exits and is released before the new one enters. If both are the same scene,
    // none of onExit, cleanup and onEnter runs.
    if (old && old != next) {
        if (old->isInRunningScene()) old->onExit();
        old->cleanup();
        old->release();
    } else if (old == next) {
        next->release();  // replaced by itself: keep the one reference it already had
        return;
    }
    next->onEnter();
}

// --- Frames --------------------------------------------------------------------------------

void Director::setAnimationInterval(float seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0)) {
        log("Director: animation interval %g is not positive; kept %g", seconds,
            _animationInterval);
        return;
    }
    _animationInterval = seconds;
}

void Director::mainLoop(float dt) {
    // While stopped, the pool is not drained either, so autoreleased objects wait until frames
    // resume.
    if (!_animating) return;
    if (!(dt > 0)) dt = 0;  // also NaN
    _deltaTime = dt;
    _totalTime += dt;
    ++_totalFrames;

    _scheduler->update(dt);
    // After the tick, so the swap does not pull a scene away under its own scheduled callbacks,
    // and before drawing, so the new scene appears in this frame.
    if (_nextScene) setNextScene();
    drawScene();
    AutoreleasePool::current().clear();
}

void Director::drawScene() {
    if (!_runningScene) return;
    // The hook replaces the whole drawing path, including the clear and the scene visit.
    if (_drawHook) {
        _drawHook(_runningScene);
        return;
    }
    // Without a ready view only this GL setup is skipped; the scene is still visited and render()
    // still called.
    if (_view && _view->isOpenGLReady()) {
        _view->makeCurrent();
        // Comes after makeCurrent because GL calls need a current context.
        if (!_renderer->isGLReady()) _renderer->initGL();
        _view->applyViewport();
        _renderer->clearScreen(_clearColor);
    }
    _renderer->setProjectionMatrix(Renderer::projectionForDesignSize(getWinSize()));
    _runningScene->visit(_renderer.get(), Mat4::IDENTITY, 0);
    _renderer->render();
}

void Director::reset() {
    if (_nextScene) {
        _nextScene->release();
        _nextScene = nullptr;
    }
    if (Scene* scene = _runningScene) {
        _runningScene = nullptr;
        _eventDispatcher->setRunningScene(nullptr);
        if (scene->isInRunningScene()) scene->onExit();
        scene->cleanup();
        scene->release();
    }
    // The services are emptied after the scene's onExit and cleanup, so whatever those schedule or
    // register is removed as well.
    _scheduler->unscheduleAll();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    FunctionQueue::gameThread().clear();
    AutoreleasePool::current().clear();
    setOpenGLView(nullptr);
    _drawHook = nullptr;
    _animating = true;
    _animationInterval = 1.f / 60;
    _totalTime = 0;
    _deltaTime = 0;
    _totalFrames = 0;
}

}  // namespace engine
