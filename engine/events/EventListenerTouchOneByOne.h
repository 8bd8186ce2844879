// A listener for single touches. onTouchBegan decides whether the listener claims the touch;
// only a claimed touch is followed by moved, ended and cancelled. With swallowing on, a touch
// this listener claimed is not offered to the listeners after it.
#pragma once

#include <functional>
#include <vector>

#include "engine/events/EventListener.h"

namespace engine {

class Touch;

class EventListenerTouchOneByOne : public EventListener {
  public:
    static constexpr const char* LISTENER_ID = "__touch_one_by_one";

    // Autoreleased.
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // Off by default.
    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    // A listener without onTouchBegan can claim nothing and is refused.
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

  protected:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}
    // Touches are routed by the dispatcher itself, not through onEvent.
    void onEvent(Event*) override {}

  private:
    friend class EventDispatcher;

    bool claims(int touchID) const;
    void releaseClaim(int touchID);

    bool _swallowTouches = false;
    std::vector<int> _claimedTouches;
};

}  // namespace engine
