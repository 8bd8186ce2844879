// The base of every event listener. A listener is registered once with the event dispatcher,
// either bound to a node (scene-graph priority: front-most node first, only while the node is in
// the running scene) or with a fixed priority (lower first; negative ones before the scene-graph
// listeners, positive ones after). The dispatcher retains it while it is registered.
#pragma once

#include <string>
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class Node;

class EventListener : public Ref {
  public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

    Type getType() const { return _type; }
    // Listeners with the same id receive the same events ("custom:<name>" for custom events).
    const std::string& getListenerID() const { return _listenerID; }
    // Whether the listener has the handlers it needs to be registered.
    virtual bool checkAvailable() const = 0;

    // A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isRegistered() const { return _registered; }
    bool isPaused() const { return _paused; }
    // The node of a scene-graph listener, null for a fixed-priority one.
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

  protected:
    EventListener(Type type, std::string listenerID)
        : _type(type), _listenerID(std::move(listenerID)) {}

    // Called by the dispatcher for an event of this listener's id.
    virtual void onEvent(Event* event) = 0;

  private:
    friend class EventDispatcher;

    Type _type;
    std::string _listenerID;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    unsigned long long _order = 0;  // order of registration, breaks priority ties
};

}  // namespace engine
