/*
 * Carries string-payload events through the director's event dispatcher. The regist overloads wrap
 * the callback with handlerFor and add it as a custom listener, while the dispatch overloads end
 * in the member dispatch(), which hands the event object itself to the dispatcher. No list of
 * listeners is kept here, so cancel works on the dispatcher's own.
 */
#include "game/events/UserEvent.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"

// Same text as EventNotice::EVENT_PROPS_REFRESH, but the two registries do not meet: listeners of
// one do not hear what the other sends.
const std::string UserEvent::EVENT_PROPS_REFRESH = "event_props_refresh";

namespace {

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// Passes on only events that really are UserEvents: other code may send plain custom events
// under the same name.
std::function<void(engine::EventCustom*)> handlerFor(
    const std::function<void(UserEvent*)>& callback) {
    // Captured by value, because the listener outlives the regist call.
    return [callback](engine::EventCustom* event) {
        if (!event) return;
        if (auto* userEvent = dynamic_cast<UserEvent*>(event)) callback(userEvent);
    };
}

}  // namespace

UserEvent::~UserEvent() = default;

void UserEvent::regist(engine::Node* node, const std::string& name,
                       const std::function<void(UserEvent*)>& callback) {
    // Checked before wrapping: the lambda from handlerFor is never empty, so an empty callback
    // would only throw once an event arrived.
    if (!callback) return;
    auto* listener = engine::EventListenerCustom::create(name, handlerFor(callback));
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void UserEvent::regist(engine::Node* node, std::initializer_list<std::string> names,
                       const std::function<void(UserEvent*)>& callback) {
    for (const std::string& name : names) regist(node, name, callback);
}

void UserEvent::regist(const std::string& name, const std::function<void(UserEvent*)>& callback) {
    if (!callback) return;
    auto* listener = engine::EventListenerCustom::create(name, handlerFor(callback));
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
}

void UserEvent::dispatch(const std::string& name) {
    dispatch(name, std::string());
}

void UserEvent::dispatch(const std::string& name, const std::string& payload) {
    // The event lives on this stack frame, so a listener must copy the payload rather than keep
    // the pointer.
    UserEvent event(name, payload);
    event.dispatch();
}

void UserEvent::dispatch() {
    dispatcher()->dispatchEvent(this);
}

void UserEvent::cancel(const std::string& name) {
    dispatcher()->removeCustomEventListeners(name);
}
