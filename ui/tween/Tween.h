// The tween system's entry points: value tweens and delayed calls, run by the toolkit's
// TweenManager. A returned Tweener belongs to the manager; configure it right away and
// keep the pointer only while the tween runs.
//
//   ui::Tween::to(0, 100, 3.0f)->setTarget(bar, ui::TweenProperty::Value)
//       ->onComplete([](ui::Tweener*) { ... });
//   ui::Tween::delayedCall(0.5f)->setTarget(scene)->onComplete([](ui::Tweener*) { ... });
#pragma once

#include "ui/tween/Tweener.h"

namespace ui {

class Tween {
  public:
    static Tweener* to(float start, float end, float duration);
    // A tween of nothing that completes after `delay` seconds.
    static Tweener* delayedCall(float delay);

    static bool isTweening(const engine::Ref* target);
    static void kill(const engine::Ref* target, bool complete = false);
};

}  // namespace ui
