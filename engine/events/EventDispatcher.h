// Delivers touch, keyboard and custom events to registered listeners.
// Order for one event: fixed priorities below 0 (ascending), then the scene-graph listeners
// (front-most node first, i.e. the reverse of drawing order in the running scene; only nodes
// in the running scene take part), then fixed priorities above 0 (ascending); ties go in order
// of registration. Listeners may be added or removed while an event is delivered: a listener
// added during a delivery first hears the next event, a removed one hears nothing more.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class EventListenerTouchOneByOne;
class EventTouch;
class Node;
class Scene;

class EventDispatcher {
  public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The scene whose nodes take part in scene-graph delivery (the director keeps it current).
    void setRunningScene(Scene* scene) { _scene = scene; }

    // Registration retains the listener. A listener registered already, without its handlers,
    // with a null node or with fixed priority 0 (reserved for the scene graph) is refused
    // with a logged error.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A fixed-priority (1) listener for the custom events named `eventName`; returns it.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    // Every listener bound to `node` (with `recursive`, also those of its descendants).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // A paused listener stays registered but receives nothing (nodes pause theirs on exit).
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    bool hasEventListener(const std::string& listenerID) const;
    // Registered listeners of an id (paused and disabled ones included).
    size_t getListenerCount(const std::string& listenerID) const;

  private:
    struct ListenerList {
        std::vector<EventListener*> listeners;  // registration order, retained
    };

    static bool refuseRegistered(const EventListener* listener);
    void addListener(EventListener* listener);
    void unregister(EventListener* listener);
    // The listeners that hear an event of `listenerID` now, in delivery order, retained.
    std::vector<EventListener*> deliveryOrder(const std::string& listenerID);
    void assignDrawOrder(std::unordered_map<const Node*, long long>& order) const;
    static bool canReceive(const EventListener* listener);
    void dispatchTouchEvent(EventTouch* event);
    template <typename Visit>
    void forEachListenerOf(Node* node, bool recursive, Visit visit);

    std::unordered_map<std::string, ListenerList> _lists;
    std::unordered_map<const Node*, std::vector<EventListener*>> _byNode;
    unsigned long long _nextOrder = 0;
    Scene* _scene = nullptr;
};

}  // namespace engine
