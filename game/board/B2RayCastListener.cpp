/*
 * Stores the fixture before calling out; without a callback the ray is still clipped.
 */
#include "game/board/B2RayCastListener.h"

float B2RayCastListener::ReportFixture(b2Fixture* fixture, const b2Vec2& point,
                                       const b2Vec2& normal, float fraction) {
    reported = fixture;
    if (callback) callback(1, point, normal, fraction);
    return fraction;
}
