// A key press or release, with the engine's key codes of engine/view/KeyCodes.h: back = 6
// (Escape on a desktop) and home = 21.
#pragma once

#include "engine/events/Event.h"

namespace engine {

class EventKeyboard : public Event {
  public:
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_ESCAPE = 6,
        KEY_BACK = 6,
        KEY_HOME = 21,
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
