#include "game/events/EventNotice.h"

#include <vector>

const std::string EventNotice::EVENT_PROPS_REFRESH = "event_props_refresh";
const std::string EventNotice::EVENT_PROP_MAGNIFY_USED = "event_prop_magnify_used";

EventNotice* EventNotice::getInstance() {
    static EventNotice* instance = new EventNotice();
    return instance;
}

void EventNotice::regist(engine::Node* node, std::string name,
                         const std::function<void(EventNotice::Event*)>& callback) {
    if (!callback) return;
    // emplace leaves an existing pair, and so its first callback, alone.
    _registry[name].emplace(node, callback);
}

void EventNotice::dispatch(std::string name, EventNotice::Event* event) {
    auto named = _registry.find(name);
    if (named == _registry.end()) return;
    // Walk the nodes as they are now and look each one up again before its call: a callback
    // may cancel this very name, which destroys the map being walked.
    std::vector<engine::Node*> nodes;
    nodes.reserve(named->second.size());
    for (auto& entry : named->second) nodes.push_back(entry.first);
    for (engine::Node* node : nodes) {
        auto current = _registry.find(name);
        if (current == _registry.end()) return;
        auto registration = current->second.find(node);
        if (registration == current->second.end()) continue;
        auto callback = registration->second;
        callback(event);
    }
}

void EventNotice::cancel(std::string name) {
    _registry.erase(name);
}
