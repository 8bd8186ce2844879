// Toasts as a phone shows them: a rounded dark box with the text in the lower part of the
// screen for two seconds, drawn by the host above the game after the director's frame, so
// they appear in the window and in headless screenshots alike. A new toast replaces the one
// on screen. The Java stand-in sends them through the host's native AppActivity.nativeToast.
#pragma once

#include <string>

namespace engine {
class Node;
class Label;
class Sprite;
}  // namespace engine

namespace desktop {

class ToastOverlay {
  public:
    static constexpr float kSeconds = 2.0f;
    // The box's middle, as a share of the visible height from the bottom: above the game's
    // item buttons (the HUD's lowest 184 design pixels) and above the waiting ball, over the
    // empty room below the launch line, where a toast hides nothing the player must see.
    static constexpr float kHeightShare = 0.30f;

    ToastOverlay() = default;
    ~ToastOverlay();
    ToastOverlay(const ToastOverlay&) = delete;
    ToastOverlay& operator=(const ToastOverlay&) = delete;

    // The overlay that toasts of the Java side go to (the running host's), or null.
    static ToastOverlay* active();
    static void setActive(ToastOverlay* overlay);

    void show(const std::string& text);
    // The toast's clock; it goes after kSeconds.
    void advance(float dt);
    bool isShowing() const { return _left > 0; }
    const std::string& text() const { return _text; }
    // Draws the toast over what the director drew, through its renderer; nothing without one.
    void draw();

  private:
    bool build();

    std::string _text;
    float _left = 0;
    bool _dirty = false;
    engine::Node* _node = nullptr;  // retained: the box with the label in it
};

}  // namespace desktop
