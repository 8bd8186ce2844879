// The board's timings that set the feel of a shot and a combo, in one place (the physics
// numbers are in BoardPhysics.h, the end of a round in OverflowDetector.h, the level numbers in
// game/data/LevelRules.h; docs/board.md lists them all).
#pragma once

// Seconds the released ball slides to where the finger left it before it is shot.
constexpr float SHOT_SLIDE_SECONDS = 0.2f;
// Frames after a touch begins during which a new touch is refused (one shot at a time).
constexpr int TOUCH_LOCK_FRAMES = 9;
// Frames without a merge after which the combo count starts again from 0.
constexpr int COMBO_RESET_FRAMES = 29;
// After a shot the board is saved once it comes to rest: every ball idle and slower than
// BACKUP_REST_SPEED up or down (Box2D metres a second) for BACKUP_REST_FRAMES frames in a row (a
// bounce passes through speed 0 for a frame), or at the latest BACKUP_LATEST_FRAMES after the shot.
constexpr float BACKUP_REST_SPEED = 0.05f;
constexpr int BACKUP_REST_FRAMES = 15;
constexpr int BACKUP_LATEST_FRAMES = 300;
