// The launch line as the player sees it: a quiet dashed line across the board at the height
// the pile must not reach, which warns (red, pulsing) while the overflow count runs.
#pragma once

#include <cstdint>

#include "engine/math/Color.h"

// The dashed picture, white, as wide as a board of the design width.
constexpr const char* LAUNCH_LINE_FRAME = "img/launch_line.png";
// Opacity of the line while nothing is wrong: there, but not in the way.
constexpr uint8_t LAUNCH_LINE_QUIET_OPACITY = 90;
// While the count runs the line turns this red and pulses between these opacities, changing
// every LAUNCH_LINE_PULSE_FRAMES frames of the count.
constexpr engine::Color3B LAUNCH_LINE_WARN_COLOR{255, 90, 90};
constexpr uint8_t LAUNCH_LINE_WARN_OPACITY = 255;
constexpr uint8_t LAUNCH_LINE_WARN_DIM_OPACITY = 150;
constexpr int LAUNCH_LINE_PULSE_FRAMES = 8;
