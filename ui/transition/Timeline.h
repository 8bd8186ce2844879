// The arithmetic of transitions, apart from any object: where a played timeline stands after
// some time (delay, runs, end), and which values its steps give at a point of one run.
#pragma once

#include <vector>

#include "ui/package/PackageData.h"

namespace ui {

// The state of a play after `elapsed` seconds.
struct PlayPosition {
    bool started = false;   // the delay is over
    bool finished = false;  // every run is over
    int run = 0;            // the run in progress (counted from 0)
    float localTime = 0;    // time inside that run; the total duration once finished
};

// `times` runs of a timeline lasting `total` seconds after `delay` seconds; a negative
// `times` runs forever, 0 counts as 1.
PlayPosition playPosition(float elapsed, float delay, float total, int times);

// One value a step gives: the property of a child (by index) and its value.
struct TimelineSample {
    int targetIndex;
    TransitionProperty property;
    float value[2];
};

// The values of every step that has started by `localTime`, in start order: a later sample
// for the same child and property overrides an earlier one.
void sampleTimeline(const TransitionDef& def, float localTime, std::vector<TimelineSample>* out);

}  // namespace ui
