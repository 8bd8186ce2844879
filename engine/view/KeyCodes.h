// The engine's key codes that the views deliver (a desktop keyboard stands in for the phone's
// keys: Escape is back, Home is home).
#pragma once

namespace engine {

namespace keycode {
constexpr int KEY_NONE = 0;
constexpr int KEY_BACK = 6;
constexpr int KEY_HOME = 21;
}  // namespace keycode

}  // namespace engine
