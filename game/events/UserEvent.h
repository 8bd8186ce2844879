// A custom event with a string payload, sent through the engine's event dispatcher, and the
// static helpers that register listeners for it: bound to a node (scene-graph priority, heard
// only while the node is in the running scene, gone with the node) or to no node.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/events/EventCustom.h"

namespace engine {
class Node;
}

class UserEvent : public engine::EventCustom {
  public:
    static const std::string EVENT_PROPS_REFRESH;  // "event_props_refresh"

    explicit UserEvent(const std::string& name, std::string eventPayload = std::string())
        : engine::EventCustom(name), payload(std::move(eventPayload)) {}
    ~UserEvent() override;

    std::string payload;

    // A listener for `name` bound to `node`; an empty callback is ignored.
    static void regist(engine::Node* node, const std::string& name,
                       const std::function<void(UserEvent*)>& callback);
    // One listener per name, in list order.
    static void regist(engine::Node* node, std::initializer_list<std::string> names,
                       const std::function<void(UserEvent*)>& callback);
    // A listener bound to no node (fixed priority 1); it stays until cancel(name).
    static void regist(const std::string& name, const std::function<void(UserEvent*)>& callback);

    // Sends a temporary event; every listener has run when the call returns.
    static void dispatch(const std::string& name);
    static void dispatch(const std::string& name, const std::string& payload);
    // Sends this event.
    void dispatch();

    // Removes every custom-event listener of `name`, whoever registered it.
    static void cancel(const std::string& name);
};
