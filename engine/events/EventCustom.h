// A custom event: delivered by name to the custom listeners of that name, with an untyped
// user-data pointer that the sender owns.
#pragma once

#include <string>

#include "engine/events/Event.h"

namespace engine {

class EventCustom : public Event {
  public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), _name(eventName) {}
    ~EventCustom() override = default;

    const std::string& getEventName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

  private:
    std::string _name;
    void* _userData = nullptr;
};

}  // namespace engine
