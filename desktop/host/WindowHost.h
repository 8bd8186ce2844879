// The window host: the app in an SDL2 window of 720 x 1280 scaled to fit the screen, frames at
// the director's animation interval with the real time between them as dt, sound through
// SDL2_mixer (silent without a device). The mouse is the finger, Escape the back key. Closing
// the window sends the app to the background, then the host ends.
#pragma once

#include "desktop/host/HostOptions.h"

namespace engine {
class ApplicationDelegate;
}

namespace desktop {

// The largest size of the design's aspect that fits `usableWidth` x `usableHeight` (never
// larger than the design itself, never smaller than a tenth of it).
void fitWindowToScreen(int usableWidth, int usableHeight, int& width, int& height);

// Runs until the window closes or --frames runs out; --screenshot saves the last frame.
// Exit code 0, or 1 when no window or GL context could be made or the app did not start.
int runWindowHost(const HostOptions& options, engine::ApplicationDelegate* delegate);

}  // namespace desktop
