/*
 * Pure functions that turn elapsed time into a run and a local time, and a local time into the
 * values of the steps started by then.
 */
#include "ui/transition/Timeline.h"

#include <cmath>

namespace ui {

PlayPosition playPosition(float elapsed, float delay, float total, int times) {
    PlayPosition p;
    if (times == 0) times = 1;
    float t = elapsed - delay;
    if (t < 0) return p;
    p.started = true;
    if (total <= 0) {
        // A timeline of instant steps: each run is over as soon as it starts.
        p.finished = times > 0;
        return p;
    }
    // With delay 0.5, total 2 and 3 runs, elapsed 5 gives t = 4.5: run 2, local time 0.5. At
    // elapsed 6.5 the run would be 3, so the play is finished and held at run 2, local time 2.
    int run = static_cast<int>(std::floor(t / total));
    if (times > 0 && run >= times) {
        p.finished = true;
        p.run = times - 1;
        p.localTime = total;
        return p;
    }
    p.run = run;
    p.localTime = t - static_cast<float>(run) * total;
    return p;
}

void sampleTimeline(const TransitionDef& def, float localTime, std::vector<TimelineSample>* out) {
    for (const TransitionItemDef& step : def.items) {
        if (localTime < step.time) break;  // steps are sorted by start time
        float progress = step.duration > 0 ? (localTime - step.time) / step.duration : 1.f;
        float k = ease(step.ease, progress > 1 ? 1.f : progress);
        TimelineSample s{step.targetIndex, step.property, {step.to[0], step.to[1]}};
        // Visibility is not blended: it takes its end value as soon as the step starts.
        if (step.property != TransitionProperty::Visible) {
            for (int i = 0; i < 2; ++i) s.value[i] = step.from[i] + (step.to[i] - step.from[i]) * k;
        }
        out->push_back(s);
    }
}

}  // namespace ui
