// A listener for key presses and releases.
#pragma once

#include <functional>

#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
  public:
    // Shared by every keyboard listener through the constructor below, so all of them receive the
    // same key events.
    static constexpr const char* LISTENER_ID = "__keyboard";

    // Autoreleased.
    static EventListenerKeyboard* create();

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    // One handler is enough: onEvent tests each before calling it, so an event without a matching
    // handler is dropped.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

  protected:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}
    void onEvent(Event* event) override;
};

}  // namespace engine
