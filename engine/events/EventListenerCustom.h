// A listener for the custom events of one name.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/events/EventListener.h"

namespace engine {

class EventCustom;

class EventListenerCustom : public EventListener {
  public:
    // Autoreleased; null when the callback is empty.
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);

    // The listener id of the custom events named `eventName`.
    static std::string listenerIDFor(const std::string& eventName) { return "custom:" + eventName; }

    const std::string& getEventName() const { return _eventName; }
    bool checkAvailable() const override { return static_cast<bool>(_callback); }

  protected:
    EventListenerCustom(const std::string& eventName, std::function<void(EventCustom*)> callback)
        : EventListener(Type::CUSTOM, listenerIDFor(eventName)),
          _eventName(eventName),
          _callback(std::move(callback)) {}
    void onEvent(Event* event) override;

  private:
    std::string _eventName;
    std::function<void(EventCustom*)> _callback;
};

}  // namespace engine
