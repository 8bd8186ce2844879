/*
 * Opens and closes a window by running one tween at a time that drives the content's scale and
 * alpha and the opacity of the dim layer together. show() and hide() only pass the request to the
 * root; onShown() and startHiding() then start the animation. The _opening and _hiding flags
 * follow it and decide through isInteractive() whether the content takes touches. When closing
 * ends, the window asks its root to remove it.
 */
#include "ui/root/Window.h"

#include "engine/scene/LayerColor.h"
#include "ui/objects/DisplayNode.h"
#include "ui/root/Root.h"
#include "ui/tween/Tween.h"

namespace ui {

// The dim of a modal window with something in it.
constexpr uint8_t DIM_OPACITY = 150;

Window* Window::create() {
    auto* w = new Window();
    w->refreshTouchListener();
    w->autorelease();
    return w;
}

Window::Window() {
    _dim = engine::LayerColor::create({0, 0, 0, 255}, 0, 0);
    _dim->retain();
    _dim->setOpacity(0);
    // The very low z-order puts the dim behind the content.
    _node->addChild(_dim, -1000);
}

// A running animation retains the window, so none is left when the window dies.
Window::~Window() {
    _dim->release();
}

void Window::setContentPane(Component* content) {
    if (content == _content) return;
    if (_content) removeChild(_content);
    _content = content;
    if (content) {
        addChild(content);
        // Content with nothing in it (a window that only holds the game off) is not dimmed.
        if (content->numChildren() == 0) _dim->setVisible(false);
        layoutContent();
    }
}

void Window::setModal(bool modal) {
    _modal = modal;
    _dim->setVisible(modal && _content && _content->numChildren() > 0);
    refreshTouchListener();
}

void Window::show() {
    if (Root* root = Root::getInstance()) root->showWindow(this);
}

void Window::hide() {
    if (Root* root = dynamic_cast<Root*>(getParent())) root->hideWindow(this);
}

void Window::hideImmediately() {
    killAnimation();
    _opening = false;
    _hiding = false;
    if (Root* root = dynamic_cast<Root*>(getParent())) root->hideWindowImmediately(this);
}

bool Window::isShowing() const {
    return dynamic_cast<Root*>(getParent()) != nullptr;
}

void Window::onSizeChanged() {
    Component::onSizeChanged();
    _dim->setContentSize(getSize());
    layoutContent();
}

void Window::layoutContent() {
    if (!_content) return;
    // A centred pivot makes the pop scale the content around its middle.
    _content->setPivot(0.5f, 0.5f);
    _content->center();
}

void Window::killAnimation() {
    if (_animation) {
        _animation->kill();
        _animation = nullptr;
    }
}

void Window::setAnimation(float contentScale, float contentAlpha, float dim) {
    if (_content) {
        _content->setScale(contentScale);
        _content->setAlpha(contentAlpha);
    }
    // `dim` is a share from 0 to 1: 0.5 gives opacity 75.
    _dim->setOpacity(static_cast<uint8_t>(DIM_OPACITY * dim));
}

void Window::onShown() {
    killAnimation();
    _hiding = false;
    _opening = true;
    layoutContent();
    if (Object* close = _content ? _content->getChild("closeButton") : nullptr) {
        // Showing again would otherwise stack another hide() listener. This also drops click
        // listeners that other code put on the button before the window was shown.
        close->removeEventListeners(UIEvent::Click);
        close->addClickListener([this] { hide(); });
    }
    // Sets the starting look at once, since the tween first applies its values on a later step.
    setAnimation(0.8f, 0, 0);
    _animation = Tween::to(0, 1, SHOW_DURATION)
                     ->setEase(EaseType::Linear)
                     ->setTarget(this)
                     ->onUpdate([this](Tweener* t) {
                         float k = t->getValue();
                         // BackOut carries the scale past 1 before it settles there. Alpha runs
                         // faster: at k = 0.625 its input reaches 1, and ease() clamps anything
                         // beyond.
                         setAnimation(0.8f + 0.2f * ease(EaseType::BackOut, k),
                                      ease(EaseType::QuadOut, k * 1.6f), k);
                     })
                     ->onComplete([this](Tweener*) {
                         // The manager destroys finished tweens in its sweep, so a kept pointer
                         // would dangle in killAnimation().
                         _animation = nullptr;
                         _opening = false;
                     });
}

void Window::startHiding() {
    // A repeated request lets the running fade continue instead of restarting it.
    if (_hiding) return;
    killAnimation();
    _opening = false;
    _hiding = true;
    _animation = Tween::to(0, 1, HIDE_DURATION)
                     ->setEase(EaseType::QuadIn)
                     ->setTarget(this)
                     ->onUpdate([this](Tweener* t) {
                         float k = t->getValue();
                         setAnimation(1 - 0.12f * k, 1 - k, 1 - k);
                     })
                     ->onComplete([this](Tweener*) {
                         _animation = nullptr;
                         _hiding = false;
                         if (Root* root = dynamic_cast<Root*>(getParent()))
                             root->hideWindowImmediately(this);
                     });
}

}  // namespace ui
