// One finger on the screen: its id and its locations in world space (design pixels, origin
// bottom-left): where it started, where it was at the previous event and where it is now.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {

class Touch : public Ref {
  public:
    Touch() = default;

    int getID() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _previousPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    // Movement since the previous event.
    Vec2 getDelta() const { return _point - _previousPoint; }

    // A new touch: start, previous and current location are all `point`.
    void setTouchInfo(int id, const Vec2& point) {
        _id = id;
        _startPoint = _previousPoint = _point = point;
    }
    // The touch moved to `point`; the old location becomes the previous one.
    void moveTo(const Vec2& point) {
        _previousPoint = _point;
        _point = point;
    }

  private:
    int _id = 0;
    Vec2 _startPoint, _previousPoint, _point;
};

}  // namespace engine
