// The board's Box2D world and bodies: the world (gravity up, no sleeping, continuous
// collision), the four walls, the body of a shot ball and of a restored ball, freezing and
// releasing bodies, and the physical half of a merge's growth. Positions come in pixels and
// are divided by PTM_RATIO here; user data is the ball's address (0 for the walls).
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>

#include "engine/math/Vec2.h"

// Gravity of the board, metres per second squared: up, toward the top wall.
constexpr float BOARD_GRAVITY = 9.8f;
// Collision bits of every ball fixture.
constexpr uint16_t BALL_COLLISION_BITS = 0x0011;
// Launch speed of a shot, metres per second, straight up.
constexpr float SHOT_SPEED = 40.0f;
// Spin of a shot, radians per second.
constexpr float SHOT_SPIN = 0.5f;

// A new world with the board's settings; the caller owns it.
std::unique_ptr<b2World> createBoardWorld();

// One static body at the origin with the bottom, left, right and top edges of a W x H pixel
// board (Box2D fixture defaults, density 0, no user data).
b2Body* createBoardWalls(b2World& world, float width, float height);

// The body of a shot ball: dynamic, at `position` pixels, flying up at SHOT_SPEED with a spin
// of SHOT_SPIN; one circle one pixel wider than the picture, friction 1, restitution 0.1,
// density index x 0.05.
b2Body* createShotBody(b2World& world, uintptr_t ball, engine::Vec2 position, float contentWidth,
                       int index);

// The body of a ball restored from a saved game: damped (0.8), heavier (density index x 5)
// and bouncier (restitution given) than a shot ball, with the saved speed and spin.
b2Body* createRestoredBody(b2World& world, uintptr_t ball, engine::Vec2 position,
                           float contentWidth, int index, float vy, float w, float restitution);

// The ball of a body, or null for the walls.
template <typename Ball>
Ball* ballOfBody(b2Body* body) {
    return reinterpret_cast<Ball*>(body->GetUserData().pointer);
}

// Stops a body dead and takes it out of contacts and ray casts.
void freezeBody(b2Body* body);
// Puts a body back into the world, from rest.
void releaseBody(b2Body* body);

// The physical half of a merge's growth into `newIndex`: the first fixture's radius for the
// new picture width, a random spin kick `kick` (an angular impulse of kick and a torque of
// 2 x kick), the density newIndex x 0.05, and the mass recomputed.
void growBody(b2Body* body, float contentWidth, int newIndex, float kick);

// Sets the first fixture's radius in pixels.
void setBodyRadius(b2Body* body, float radiusPixels);
