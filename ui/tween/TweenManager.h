// Steps every running tween and every playing transition once per frame. The manager owns
// the tweens; transitions register while they play and unregister when they stop or die.
// Anything may be started, killed or destroyed from inside a callback during a step.
#pragma once

#include <memory>
#include <vector>

#include "ui/tween/Tweener.h"

namespace engine {
class Ref;
}

namespace ui {

// Something that advances with frame time while it is registered.
class Tickable {
  public:
    virtual ~Tickable() = default;
    virtual void tick(float dt) = 0;
};

class TweenManager {
  public:
    // The toolkit's manager. It steps itself on the engine's scheduler once the engine runs.
    static TweenManager* getInstance();

    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    Tweener* add(std::unique_ptr<Tweener> tweener);
    void addTickable(Tickable* tickable);
    void removeTickable(Tickable* tickable);

    // Tweens bound to `target`; kill sends completions first when `complete` is set.
    bool isTweening(const engine::Ref* target) const;
    void killTweens(const engine::Ref* target, bool complete = false);
    void killAll();
    size_t getTweenCount() const;

    // One frame: things started during this step wait for the next one.
    void update(float dt);

  private:
    void sweep();
    void ensureTicking();

    std::vector<std::unique_ptr<Tweener>> _tweens;
    std::vector<Tickable*> _tickables;
    bool _updating = false;
};

}  // namespace ui
