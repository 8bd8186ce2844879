// The concrete listeners: creation and delivery to their handlers.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    // Hands the creating reference to the autorelease pool: a caller that neither registers nor
    // retains the listener loses it when the pool is drained.
    listener->autorelease();
    return listener;
}

bool EventListenerTouchOneByOne::claims(int touchID) const {
    return std::find(_claimedTouches.begin(), _claimedTouches.end(), touchID) !=
           _claimedTouches.end();
}

void EventListenerTouchOneByOne::releaseClaim(int touchID) {
    // remove moves the other ids to the front and erase cuts off the rest: releasing 3 from {3, 5,
    // 3} leaves {5}. An id that was not claimed changes nothing.
    _claimedTouches.erase(std::remove(_claimedTouches.begin(), _claimedTouches.end(), touchID),
                          _claimedTouches.end());
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

void EventListenerKeyboard::onEvent(Event* event) {
    // Unchecked cast: it relies on only keyboard events being sent under LISTENER_ID.
    auto* key = static_cast<EventKeyboard*>(event);
    if (key->isPressed()) {
        if (onKeyPressed) onKeyPressed(key->getKeyCode(), event);
    } else if (onKeyReleased) {
        onKeyReleased(key->getKeyCode(), event);
    }
}

EventListenerCustom* EventListenerCustom::create(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    // Refused here because onEvent calls _callback without testing it, and calling an empty
    // std::function throws.
    if (!callback) {
        log("EventListenerCustom: listener for \"%s\" without a callback", eventName.c_str());
        return nullptr;
    }
    auto* listener = new EventListenerCustom(eventName, callback);
    listener->autorelease();
    return listener;
}

void EventListenerCustom::onEvent(Event* event) {
    _callback(static_cast<EventCustom*>(event));
}

}  // namespace engine
