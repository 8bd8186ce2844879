/*
 * Keeps one reference to the Touch of each finger that is down, from its begin until it ends, is
 * cancelled or is forgotten. handle updates the touch and the map first, then send dispatches an
 * event that lives on the stack for that one call.
 */
#include "engine/events/TouchTracker.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace engine {

TouchTracker::~TouchTracker() {
    forgetAll();
}

void TouchTracker::forgetAll() {
    for (auto& [id, touch] : _touches) touch->release();
    _touches.clear();
}

void TouchTracker::send(EventTouch::EventCode phase, Touch* touch) {
    // Kept alive even if a handler makes the host end the touch meanwhile.
    touch->retain();
    EventTouch event(phase, {touch});
    _dispatcher->dispatchEvent(&event);
    touch->release();
}

void TouchTracker::handle(EventTouch::EventCode phase, int id, const Vec2& location) {
    using Code = EventTouch::EventCode;
    auto found = _touches.find(id);
    if (phase == Code::BEGAN) {
        if (found != _touches.end()) {
            Touch* stale = found->second;
            // Out of the map before handlers run, so a forgetAll from one of them cannot release
            // this touch again.
            _touches.erase(found);
            send(Code::CANCELLED, stale);
            stale->release();
        }
        auto* touch = new Touch();
        touch->setTouchInfo(id, location);
        _touches[id] = touch;
        send(Code::BEGAN, touch);
        return;
    }
    if (found == _touches.end()) return;
    Touch* touch = found->second;
    // Ends and cancels move the touch too, so their handlers see the final location and delta.
    touch->moveTo(location);
    if (phase == Code::MOVED) {
        send(Code::MOVED, touch);
        return;
    }
    _touches.erase(found);  // over: the touch is ours alone now
    send(phase, touch);
    touch->release();
}

}  // namespace engine
