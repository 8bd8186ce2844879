// A named keyframe timeline of a component, played on its children: positions, scales,
// alpha, rotation and visibility, each step with its easing. Played runs are stepped by the
// toolkit's TweenManager with frame time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/package/PackageData.h"
#include "ui/transition/Timeline.h"
#include "ui/tween/TweenManager.h"

namespace ui {

// What a transition animates: the owner's children, by index.
class TransitionTarget {
  public:
    virtual ~TransitionTarget() = default;
    virtual void applyTransitionValue(int childIndex, TransitionProperty property,
                                      const float value[2]) = 0;
};

class Transition : public Tickable {
  public:
    Transition(const TransitionDef* def, TransitionTarget* owner);
    ~Transition() override;
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    const std::string& getName() const { return _def->name; }
    float getTotalDuration() const { return _def->totalDuration(); }

    // Plays `times` runs (negative: forever) after `delay` seconds, then calls onComplete.
    // Playing again restarts from the beginning; the earlier completion is not sent.
    void play(std::function<void()> onComplete = nullptr, int times = 1, float delay = 0);
    // Stops; with setToComplete every step jumps to its end value first, with
    // processCallback the completion is sent.
    void stop(bool setToComplete = true, bool processCallback = false);
    // True from play() until the last run ends, including the delay.
    bool isPlaying() const { return _playing; }

    void tick(float dt) override;

  private:
    void applyAt(float localTime);
    void complete(bool sendCallback);

    const TransitionDef* _def;
    TransitionTarget* _owner;
    std::function<void()> _onComplete;
    int _times = 1;
    float _delay = 0, _elapsed = 0;
    bool _playing = false;
    std::vector<TimelineSample> _samples;
};

}  // namespace ui
