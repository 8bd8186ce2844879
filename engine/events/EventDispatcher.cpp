/*
 * Registers listeners in two indexes, by listener ID for delivery and by node for bulk removal and
 * pausing, with one reference held per registered listener. To deliver, it takes a retained,
 * ordered snapshot of the listeners of an ID, checks each one again just before its call, and
 * releases the snapshot at the end. Keyboard and custom events go once through that snapshot.
 * Touch events go through a new one for each touch, and the claims made when a touch begins decide
 * who hears the rest of it.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {

// Gives back the reference held for each listener still registered.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// --- Registration --------------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: scene-graph listener needs a listener and a node");
        return;
    }
    if (refuseRegistered(listener)) return;
    listener->_node = node;
    listener->_fixedPriority = 0;
    addListener(listener);
    // The flag tells whether addListener accepted the listener. The map keeps the node as a bare
    // pointer and takes no reference, so the node's listeners must be removed before it is
    // destroyed.
    if (listener->_registered) _byNode[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (!listener) return;
    // The sign of a fixed priority picks the side of the scene graph: -1 is heard before it, 1
    // after it.
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners (\"%s\")",
            listener->getListenerID().c_str());
        return;
    }
    if (refuseRegistered(listener)) return;
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    addListener(listener);
}

// Asked before the node and priority are written, because overwriting them on a registered
// listener would leave it filed under its old node in _byNode.
bool EventDispatcher::refuseRegistered(const EventListener* listener) {
    if (!listener->_registered) return false;
    log("EventDispatcher: listener \"%s\" is registered already",
        listener->getListenerID().c_str());
    return true;
}

void EventDispatcher::addListener(EventListener* listener) {
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener \"%s\" has no handler", listener->getListenerID().c_str());
        // Undoes the binding the caller has just made, so a refused listener keeps no node.
        listener->_node = nullptr;
        return;
    }
    // One reference covers both indexes; unregister gives it back.
    listener->retain();
    listener->_registered = true;
    listener->_paused = false;
    // A listener that is removed and added again gets a new number and so moves behind its equals.
    listener->_order = _nextOrder++;
    _lists[listener->getListenerID()].listeners.push_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    // Priority 1 is heard after the scene-graph listeners. No reference is taken for the caller,
    // who must retain the listener to use it beyond its removal.
    if (listener) addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Every removal ends here. Clearing the flag first makes a second call harmless and lets a
// delivery in progress skip the listener through canReceive. The release comes last because it may
// destroy the listener.
void EventDispatcher::unregister(EventListener* listener) {
    if (!listener->_registered) return;
    listener->_registered = false;
    auto list = _lists.find(listener->getListenerID());
    if (list != _lists.end()) {
        auto& v = list->second.listeners;
        v.erase(std::remove(v.begin(), v.end(), listener), v.end());
        if (v.empty()) _lists.erase(list);
    }
    if (listener->_node) {
        auto bound = _byNode.find(listener->_node);
        if (bound != _byNode.end()) {
            auto& v = bound->second;
            v.erase(std::remove(v.begin(), v.end(), listener), v.end());
            if (v.empty()) _byNode.erase(bound);
        }
        listener->_node = nullptr;
    }
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener) unregister(listener);
}

// Works on a copy because unregister edits the node's vector and erases the map entry with its
// last listener. The child list is walked directly, so visit must not change it.
template <typename Visit>
void EventDispatcher::forEachListenerOf(Node* node, bool recursive, Visit visit) {
    auto bound = _byNode.find(node);
    if (bound != _byNode.end()) {
        auto listeners = bound->second;  // visit may unregister
        for (EventListener* listener : listeners) visit(listener);
    }
    if (recursive)
        for (Node* child : node->getChildren()) forEachListenerOf(child, true, visit);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forEachListenerOf(node, recursive, [this](EventListener* l) { unregister(l); });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto list = _lists.find(EventListenerCustom::listenerIDFor(eventName));
    if (list == _lists.end()) return;
    // Copied because the last unregister erases the list itself.
    auto listeners = list->second.listeners;
    for (EventListener* listener : listeners) unregister(listener);
}

void EventDispatcher::removeAllEventListeners() {
    // Gathered first, since unregister erases entries of _lists, which would break a loop over
    // that map.
    std::vector<EventListener*> all;
    for (auto& [id, list] : _lists)
        all.insert(all.end(), list.listeners.begin(), list.listeners.end());
    for (EventListener* listener : all) unregister(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Marks just the listeners bound at this moment; one added to the node later starts unpaused.
    forEachListenerOf(node, recursive, [](EventListener* l) { l->_paused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forEachListenerOf(node, recursive, [](EventListener* l) { l->_paused = false; });
}

bool EventDispatcher::hasEventListener(const std::string& listenerID) const {
    // The key alone is enough, because unregister erases a list as soon as it is empty.
    return _lists.count(listenerID) != 0;
}

size_t EventDispatcher::getListenerCount(const std::string& listenerID) const {
    auto list = _lists.find(listenerID);
    return list == _lists.end() ? 0 : list->second.listeners.size();
}

// --- Delivery order ------------------------------------------------------------------------

bool EventDispatcher::canReceive(const EventListener* listener) {
    // Asked again before a call, as an earlier handler may have removed, disabled or paused this
    // listener or taken its node out of the scene.
    return listener->_registered && listener->_enabled && !listener->_paused &&
           (!listener->_node || listener->_node->isInRunningScene());
}

// Numbers the nodes of `order` in drawing order of the running scene: the traversal of
// Node::visit (negative local z, the node, the rest), with invisible nodes keeping their place.
void EventDispatcher::assignDrawOrder(std::unordered_map<const Node*, long long>& order) const {
    if (!_scene) return;
    long long next = 0;
    std::function<void(Node*)> walk = [&](Node* node) {
        // The split below needs children in local z order, negative ones first.
        node->sortAllChildren();
        const auto& children = node->getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(children[i]);
        auto found = order.find(node);
        // Example: a root with children A (z -1) and B (z 2) gives A 0, the root 1 and B 2.
        if (found != order.end()) found->second = next;
        ++next;
        for (; i < children.size(); ++i) walk(children[i]);
    };
    walk(_scene);
}

std::vector<EventListener*> EventDispatcher::deliveryOrder(const std::string& listenerID) {
    std::vector<EventListener*> before, graph, after;
    auto list = _lists.find(listenerID);
    if (list == _lists.end()) return {};
    for (EventListener* listener : list->second.listeners) {
        if (listener->_node)
            graph.push_back(listener);
        else
            (listener->_fixedPriority < 0 ? before : after).push_back(listener);
    }
    // std::sort does not keep equal elements in place, so _order settles equal priorities.
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->_fixedPriority != b->_fixedPriority ? a->_fixedPriority < b->_fixedPriority
                                                      : a->_order < b->_order;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);

    if (!graph.empty()) {
        std::unordered_map<const Node*, long long> drawn;
        // -1 means not reached by the walk; without a running scene every node keeps it and the
        // whole group drops out.
        for (EventListener* listener : graph) drawn.emplace(listener->_node, -1);
        assignDrawOrder(drawn);
        // Nodes outside the running scene take no part.
        graph.erase(std::remove_if(graph.begin(), graph.end(),
                                   [&](EventListener* l) { return drawn[l->_node] < 0; }),
                    graph.end());
        // Front-most first: a higher global z, then later in drawing order.
        std::sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            float za = a->_node->getGlobalZOrder(), zb = b->_node->getGlobalZOrder();
            if (za != zb) return za > zb;
            // Equal numbers mean the same node, whose listeners then go by registration.
            long long da = drawn[a->_node], db = drawn[b->_node];
            return da != db ? da > db : a->_order < b->_order;
        });
    }

    std::vector<EventListener*> ordered;
    ordered.reserve(before.size() + graph.size() + after.size());
    ordered.insert(ordered.end(), before.begin(), before.end());
    ordered.insert(ordered.end(), graph.begin(), graph.end());
    ordered.insert(ordered.end(), after.begin(), after.end());
    // Keeps a listener alive when a handler removes it in mid-delivery. The caller must release
    // every entry, including those it skips.
    for (EventListener* listener : ordered) listener->retain();
    return ordered;
}

// --- Delivery ------------------------------------------------------------------------------

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }
    // Whatever is neither touch nor custom is delivered as a keyboard event.
    std::string id =
        event->getType() == Event::Type::CUSTOM
            ? EventListenerCustom::listenerIDFor(static_cast<EventCustom*>(event)->getEventName())
            : std::string(EventListenerKeyboard::LISTENER_ID);
    std::vector<EventListener*> listeners = deliveryOrder(id);
    for (EventListener* listener : listeners) {
        if (event->isStopped()) break;
        if (!canReceive(listener)) continue;
        event->_currentTarget = listener->_node;
        listener->onEvent(event);
    }
    // The event belongs to the caller and may outlive the node, so no target is left in it.
    event->_currentTarget = nullptr;
    for (EventListener* listener : listeners) listener->release();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // Lives on the stack, so handlers must not keep the pointer after they return.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    using Code = EventTouch::EventCode;
    const Code code = event->getEventCode();
    for (Touch* touch : event->getTouches()) {
        if (event->isStopped()) break;
        // Rebuilt for each touch, because handlers of the previous one may have changed the
        // listeners or the scene.
        std::vector<EventListener*> listeners =
            deliveryOrder(EventListenerTouchOneByOne::LISTENER_ID);
        for (EventListener* base : listeners) {
            if (event->isStopped()) break;
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            const int id = touch->getID();
            if (code == Code::BEGAN) {
                if (!canReceive(listener)) continue;
                event->_currentTarget = listener->_node;
                if (!listener->onTouchBegan(touch, event)) continue;
                // The handler may have removed its own listener, which must then not be left with
                // a claim.
                if (listener->_registered) listener->_claimedTouches.push_back(id);
                // Swallowing ends this touch alone, while stopPropagation also ends the touches
                // still to come in the event.
                if (listener->_swallowTouches) break;
                continue;
            }
            // A listener that did not accept the begin hears nothing more of this touch.
            if (!listener->claims(id)) continue;
            // An ended or cancelled touch frees the claim even for a listener that can no
            // longer hear it.
            if (code != Code::MOVED) listener->releaseClaim(id);
            if (!canReceive(listener)) continue;
            event->_currentTarget = listener->_node;
            auto& handler = code == Code::MOVED   ? listener->onTouchMoved
                            : code == Code::ENDED ? listener->onTouchEnded
                                                  : listener->onTouchCancelled;
            // These handlers may be unset; a swallowing listener still keeps the touch from those
            // behind it.
            if (handler) handler(touch, event);
            if (listener->_swallowTouches) break;
        }
        event->_currentTarget = nullptr;
        for (EventListener* listener : listeners) listener->release();
    }
}

}  // namespace engine
