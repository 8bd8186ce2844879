// A window: a content component shown over everything on the root. A modal window (the
// default) dims what lies below and blocks its touches. Showing pops the content in;
// hiding fades it out, after which the window leaves the stage and its exit event fires.
// Until then the window stays the root's top window. Its content takes touches only once it
// is fully shown and until it starts to close, so no button acts twice on a closing window
// nor before the player could see it; a modal window still blocks what lies below meanwhile.
// A child named "closeButton" in the content hides the window when clicked.
#pragma once

#include "ui/objects/Component.h"

namespace engine {
class LayerColor;
}

namespace ui {

class Tweener;

class Window : public Component {
  public:
    static Window* create();
    ~Window() override;

    void setContentPane(Component* content);
    Component* getContentPane() const { return _content; }
    void setModal(bool modal);
    bool isModal() const { return _modal; }

    // On the root of the running scene.
    void show();
    void hide();
    void hideImmediately();
    // On the root (closing or not).
    bool isShowing() const;
    bool isHiding() const { return _hiding; }
    // On the root, its opening animation over and not closing: its content takes touches.
    bool isInteractive() const { return isShowing() && !_opening && !_hiding; }

    // Seconds of the opening and closing animations.
    static constexpr float SHOW_DURATION = 0.22f;
    static constexpr float HIDE_DURATION = 0.15f;

    // Called by the root.
    void onShown();
    void startHiding();

  protected:
    Window();
    bool takesTouches() const override { return _modal; }
    bool letsChildrenTakeTouches() const override { return isInteractive(); }
    void onSizeChanged() override;

  private:
    void layoutContent();
    void setAnimation(float contentScale, float contentAlpha, float dim);
    void killAnimation();

    Component* _content = nullptr;
    engine::LayerColor* _dim = nullptr;
    bool _modal = true, _opening = false, _hiding = false;
    Tweener* _animation = nullptr;
};

}  // namespace ui
