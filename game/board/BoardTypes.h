// The board's shared vocabulary: play states, ball merge states, node tags and the scale
// between Box2D metres and layer pixels.
#pragma once

#include <cstdint>

// Pixels per Box2D metre: a body position times PTM_RATIO is the sprite position.
constexpr float PTM_RATIO = 32.0f;

// Gates input and physics of the board.
enum PlayStatus : int32_t {
    PLAY_READY = 1,    // takes touches and shots; bodies active
    PLAY_BUSY = 4,     // a hammer or revive animation runs; bodies frozen
    PLAY_STOPPED = 6,  // a window is open or the round ended; bodies frozen
};

// A ball's merge state. Only BALL_IDLE balls merge, are chosen by the hammer and are saved.
enum BallState : int32_t {
    BALL_IDLE = 0,       // free; may merge
    BALL_CONSUMED = 1,   // chosen to disappear; the next update starts the vanishing
    BALL_MERGING = 2,    // chosen to survive a merge; the next update grows it
    BALL_GROWING = 3,    // merge animation running
    BALL_VANISHING = 4,  // shrink and fade running
    BALL_DEAD = 5,       // finished; the next update destroys body and sprite
};

// Children of a ball.
constexpr int TAG_TARGET_EFFECT = 5;
constexpr int TAG_WILD_EFFECT = 100;
constexpr int TAG_BALL_LABEL = 101;

// Children of the board layer.
constexpr int TAG_WAITING_BALL = 101;
constexpr int TAG_TARGET_BALL = 102;
constexpr int TAG_RESIZE = 103;
constexpr int TAG_HAMMER = 104;
constexpr int TAG_DIM = 105;
constexpr int TAG_FIRST_BOLT = 999;  // lightning bolts count down from here
