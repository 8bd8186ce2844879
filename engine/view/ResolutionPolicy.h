// How the design resolution maps onto the frame (the window or the off-screen surface).
#pragma once

namespace engine {

enum class ResolutionPolicy {
    // Stretches the design size over the frame (x and y scaled apart).
    EXACT_FIT = 0,
    // Fills the frame keeping the aspect ratio; parts of the design fall outside.
    NO_BORDER = 1,
    // Shows the whole design keeping the aspect ratio; bars at the sides or top and bottom.
    SHOW_ALL = 2,
    // The design height stays; the design width follows the frame's aspect ratio.
    FIXED_HEIGHT = 3,
    // The design width stays; the design height follows the frame's aspect ratio.
    FIXED_WIDTH = 4,
    // No design resolution set: the design size is the frame size.
    UNKNOWN = 5,
};

}  // namespace engine
