#include "ui/tween/Tween.h"

#include <memory>

#include "ui/tween/TweenManager.h"

namespace ui {

Tweener* Tween::to(float start, float end, float duration) {
    return TweenManager::getInstance()->add(std::make_unique<Tweener>(start, end, duration));
}

Tweener* Tween::delayedCall(float delay) {
    return to(0, 0, 0)->setDelay(delay);
}

bool Tween::isTweening(const engine::Ref* target) {
    return TweenManager::getInstance()->isTweening(target);
}

void Tween::kill(const engine::Ref* target, bool complete) {
    TweenManager::getInstance()->killTweens(target, complete);
}

}  // namespace ui
