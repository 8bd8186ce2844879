// The game scene that the frame benchmarks time: a new player's game on a 720 x 2600 view (a
// tall phone's board, so that 100 balls fit), 100 balls piled under the top wall and held in
// BALL_GROWING (handled like idle balls, but no pair merges, so every frame does the same
// work), the wild ball's effect running on the waiting ball. Seeded, with silent audio and a
// fresh data folder; the steady checks say whether a frame still is one.
#pragma once

#include <benchmark/benchmark.h>

class GameScene;
namespace engine {
class GLView;
}

namespace benchsupport {

constexpr float kFrameDt = 1.0f / 60;
constexpr int kFrameViewWidth = 720, kFrameViewHeight = 2600;

// Made once per process on `view` (a 720 x 2600 view the caller made; kept for the process).
GameScene* piledGame(engine::GLView* view);

// False (and the benchmark skipped with the reason) when the allocation counter does not count,
// a window opened or the pile lost balls.
bool steadyGame(benchmark::State& state, GameScene* scene);

// The two timed loops of the frame benchmarks: whole frames through the director (counters:
// balls, draw calls, heap allocations per frame) and the board's own update in the same scene
// (balls, heap allocations per frame).
void timeGameFrames(benchmark::State& state, GameScene* scene);
void timeBoardUpdates(benchmark::State& state, GameScene* scene);

}  // namespace benchsupport
