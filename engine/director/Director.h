// The director: owns the scheduler, the action manager and the event dispatcher, runs one scene
// at a time and performs one frame each time the host calls mainLoop(dt).
// One frame: the scheduler's tick (function queue, actions, updates, timers), then a pending
// scene replacement, then the draw hook with the running scene, then the autorelease pool.
// The host drives the clock: getTotalTime() is the sum of the frame times run so far.
#pragma once

#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

class Director {
  public:
    // Draws the running scene (the renderer installs one; without it nothing is drawn).
    using DrawHook = std::function<void(Scene* scene)>;

    // The process-wide director, created on first use and never destroyed.
    static Director* getInstance();

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    // --- View ------------------------------------------------------------------------------
    // Retained. Window and visible sizes come from it (zero without a view).
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    // The design size after the resolution policy.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // --- Scenes ----------------------------------------------------------------------------
    // The first scene: retained and entered at once. With a scene running it replaces it.
    void runWithScene(Scene* scene);
    // The old scene exits, is cleaned up and released, and `scene` enters, after the current
    // (or next) frame's scheduler tick, so that no callback of the old scene is cut short.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }

    // --- Frames ----------------------------------------------------------------------------
    // One frame of dt seconds (negative dt counts as 0). Does nothing while stopped: no
    // queued function runs and the clock stands still until startAnimation().
    void mainLoop(float dt);
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    // The frame time the host aims for, in seconds.
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return _animationInterval; }
    // Replaces the default drawing (the running scene through getRenderer() into the view).
    void setDrawHook(DrawHook hook) { _drawHook = std::move(hook); }
    // The renderer of the running scene. Without a GL view it batches and counts only.
    Renderer* getRenderer() const { return _renderer.get(); }
    void setClearColor(const Color4F& color) { _clearColor = color; }

    // --- Clock -----------------------------------------------------------------------------
    double getTotalTime() const { return _totalTime; }
    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }

    // Back to the state of a fresh process (for tests): the scenes exit and are released,
    // every schedule, action and listener is removed, the pool is drained, the view, the draw
    // hook and the clock are reset.
    void reset();

  private:
    Director();
    ~Director();
    void setNextScene();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    GLView* _view = nullptr;
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    void drawScene();

    DrawHook _drawHook;
    std::unique_ptr<Renderer> _renderer;
    Color4F _clearColor{0, 0, 0, 1};
    bool _animating = true;
    float _animationInterval = 1.f / 60;
    double _totalTime = 0;
    float _deltaTime = 0;
    unsigned int _totalFrames = 0;
};

}  // namespace engine
