// The guide line's ray-cast listener: reports every fixture hit to one callback and clips the
// ray at it, so the last report of a cast is the nearest fixture.
#pragma once

#include <box2d/box2d.h>

#include <functional>

class B2RayCastListener : public b2RayCastCallback {
  public:
    ~B2RayCastListener() override = default;

    // Calls `callback` with kind 1 (a hit); returns `fraction` so the ray ends at this hit.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override;

    std::function<void(int kind, b2Vec2 point, b2Vec2 normal, float fraction)> callback;
    // The fixture of the report in progress (set before `callback` runs), for a caller that
    // wants to know what was hit.
    b2Fixture* reported = nullptr;
};
