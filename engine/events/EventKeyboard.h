// A key press or release. Key codes are the engine's own numbers; the game depends on
// KEY_BACK = 6 (Escape on a desktop) and KEY_HOME = 21, the rest serve desktop hosts.
#pragma once

#include "engine/events/Event.h"

namespace engine {

class EventKeyboard : public Event {
  public:
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_ESCAPE = 6,
        KEY_BACK = 6,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_HOME = 21,
        KEY_MENU = 22,
        KEY_ENTER = 35,
        KEY_SPACE = 59,
        KEY_LEFT_ARROW = 26,
        KEY_RIGHT_ARROW = 27,
        KEY_UP_ARROW = 28,
        KEY_DOWN_ARROW = 29,
    };

    EventKeyboard(KeyCode code, bool isPressed)
        : Event(Type::KEYBOARD), _keyCode(code), _isPressed(isPressed) {}

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

  private:
    KeyCode _keyCode;
    bool _isPressed;
};

}  // namespace engine
