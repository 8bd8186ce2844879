// Turns the fingers a view reports (phase, id, world location) into touch events: it keeps a
// Touch per finger that is down, with its start and previous locations, and sends one
// EventTouch per report through the event dispatcher.
#pragma once

#include <map>

#include "engine/events/EventTouch.h"
#include "engine/math/Vec2.h"

namespace engine {

class EventDispatcher;
class Touch;

class TouchTracker {
  public:
    explicit TouchTracker(EventDispatcher* dispatcher) : _dispatcher(dispatcher) {}
    ~TouchTracker();
    TouchTracker(const TouchTracker&) = delete;
    TouchTracker& operator=(const TouchTracker&) = delete;

    // `location` in world space. A begin for a finger that is down cancels its old touch
    // first (its end was lost); a move, end or cancel for a finger that is not down is ignored.
    void handle(EventTouch::EventCode phase, int id, const Vec2& location);
    size_t getActiveTouchCount() const { return _touches.size(); }
    // Forgets every finger without telling anyone (the director's reset).
    void forgetAll();

  private:
    void send(EventTouch::EventCode phase, Touch* touch);

    EventDispatcher* _dispatcher;
    std::map<int, Touch*> _touches;  // fingers that are down, retained
};

}  // namespace engine
