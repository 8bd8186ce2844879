// The wall clock as the game reads it: the current time in whole seconds. A phone reads the
// real time; a host that must repeat a run exactly (the headless runner) pins it to a value,
// so everything seeded from "now" is seeded the same way every run.
#pragma once

#include <ctime>

namespace engine {

// Seconds since the epoch, or the pinned value while one is pinned.
std::time_t wallClockSeconds();
// Every later wallClockSeconds() returns `seconds` until unpinWallClock().
void pinWallClock(std::time_t seconds);
void unpinWallClock();

}  // namespace engine
