/*
 * Passes each hit to the callback, if set, and shortens the ray to it.
 */
#include "game/board/B2RayCastListener.h"

float B2RayCastListener::ReportFixture(b2Fixture*, const b2Vec2& point, const b2Vec2& normal,
                                       float fraction) {
    if (callback) callback(1, point, normal, fraction);
    return fraction;
}
