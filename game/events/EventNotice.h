// A process-wide publish/subscribe registry of its own: callbacks stored per event name and per
// node, called synchronously by dispatch(name, event). Nodes are keys only: the registry never
// retains or dereferences them, and a registration lasts until cancel(name).
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {
class Node;
}

class EventNotice {
  public:
    // The record a sender hands to every callback; sender and listeners agree on its content.
    class Event {
      public:
        virtual ~Event() = default;
    };

    static const std::string EVENT_PROPS_REFRESH;      // "event_props_refresh"
    static const std::string EVENT_PROP_MAGNIFY_USED;  // "event_prop_magnify_used"

    // Created on first use, never destroyed.
    static EventNotice* getInstance();

    // Stores a copy of `callback` for (name, node); a pair that has one keeps the first.
    // An empty callback is ignored.
    void regist(engine::Node* node, std::string name,
                const std::function<void(EventNotice::Event*)>& callback);
    // Calls every callback of `name` once with `event`, in ascending node order. Callbacks may
    // register or cancel, also this name: a cancelled callback is not called any more, and
    // one registered meanwhile is first called by the next dispatch.
    void dispatch(std::string name, EventNotice::Event* event);
    // Removes every registration under `name`.
    void cancel(std::string name);

  private:
    EventNotice() = default;

    std::map<std::string, std::map<engine::Node*, std::function<void(EventNotice::Event*)>>>
        _registry;
};
