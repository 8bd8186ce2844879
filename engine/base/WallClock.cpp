/*
 * Reads the system time unless a value is pinned; a separate flag marks pinning, so 0 can be
 * pinned too.
 */
#include "engine/base/WallClock.h"

namespace engine {

namespace {
bool pinned = false;
std::time_t pinnedSeconds = 0;
}  // namespace

std::time_t wallClockSeconds() {
    return pinned ? pinnedSeconds : std::time(nullptr);
}

void pinWallClock(std::time_t seconds) {
    pinned = true;
    pinnedSeconds = seconds;
}

void unpinWallClock() {
    pinned = false;
}

}  // namespace engine
