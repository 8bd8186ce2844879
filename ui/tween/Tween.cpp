/*
 * Thin static front of the tween system: calls go to the one TweenManager, which owns the tweens
 * and steps them. It also binds a tween to a UI object's property by wrapping the matching setter
 * in a function that the tween calls with each new value.
 */
#include "ui/tween/Tween.h"

#include <memory>

#include "ui/objects/Object.h"
#include "ui/objects/ProgressBar.h"
#include "ui/tween/TweenManager.h"

namespace ui {

Tweener* Tween::to(float start, float end, float duration) {
    return TweenManager::getInstance()->add(std::make_unique<Tweener>(start, end, duration));
}

Tweener* Tween::delayedCall(float delay) {
    // With a duration of 0 the first step that reaches the delay also finishes the tween.
    return to(0, 0, 0)->setDelay(delay);
}

Tweener* Tweener::setTarget(Object* target, TweenProperty property) {
    // The raw pointer in the lambda stays valid because the overload called here also retains
    // target. It must not be null, as the setters are called unchecked.
    return setTarget(target, [target, property](float v) {
        switch (property) {
            case TweenProperty::X:
                target->setX(v);
                break;
            case TweenProperty::Y:
                target->setY(v);
                break;
            case TweenProperty::Alpha:
                target->setAlpha(v);
                break;
            case TweenProperty::Scale:
                target->setScale(v);
                break;
            case TweenProperty::Rotation:
                target->setRotation(v);
                break;
            case TweenProperty::Value:
                if (ProgressBar* bar = target->asProgress()) bar->setValue(v);
                break;
        }
    });
}

bool Tween::isTweening(const engine::Ref* target) {
    return TweenManager::getInstance()->isTweening(target);
}

void Tween::kill(const engine::Ref* target, bool complete) {
    TweenManager::getInstance()->killTweens(target, complete);
}

}  // namespace ui
