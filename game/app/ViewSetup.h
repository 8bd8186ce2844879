// The view set-up of the start-up: the frame interval, the design resolution chosen by the
// frame's aspect ratio, and the game's sprite sheet. Shared by the game's delegate and the
// desktop demos, so both lay out the game exactly as a phone does.
#pragma once

#include "engine/view/ResolutionPolicy.h"

namespace engine {
class GLView;
}

// The design-resolution call for a frame: 720 x 1280 fixed width from an aspect ratio
// (height / width) of 1.7, fixed height from 1.3, none (UNKNOWN) below.
engine::ResolutionPolicy designPolicyForFrame(float frameWidth, float frameHeight);
// Applies that policy to the view (no call at all below 1.3).
void applyDesignResolution(engine::GLView* view);
// Frame interval 1/60 s, the design resolution and "plist/img.plist" in the sprite-frame
// cache. False (logged) when there is no view or the sheet cannot be read.
bool setUpGameView();
