// Animations of a skeleton: key lists over time for bone translate, rotate and scale, slot
// colour and slot attachment. Values are the animated property's own value at each key (not
// offsets from the setup pose), linear between keys; an attachment key holds until the next.
// Before the first key the first value holds, after the last key the last one.
#pragma once

#include <string>
#include <vector>

namespace skeleton {

class Skeleton;

struct CurveTimeline {
    enum class Kind { TRANSLATE, ROTATE, SCALE, COLOR };

    Kind kind = Kind::TRANSLATE;
    int target = 0;             // bone index (translate, rotate, scale) or slot index (colour)
    std::vector<float> times;   // seconds, strictly ascending
    std::vector<float> values;  // valuesPerKey() values per key

    // translate 2 (x, y), rotate 1 (degrees), scale 2 (x, y), colour 4 (r, g, b, a in 0..1).
    static int valuesPerKey(Kind kind);
    // The values at `time` into `out` (valuesPerKey() floats).
    void sample(float time, float* out) const;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;      // seconds, strictly ascending
    std::vector<int> attachments;  // per key: index into the slot's attachments, -1 for none

    int sample(float time) const;
};

struct Animation {
    std::string name;
    float duration = 0;  // seconds; at least the last key's time
    std::vector<CurveTimeline> curves;
    std::vector<AttachmentTimeline> attachmentSwitches;

    // The time inside the animation for a track that has played `time` seconds: wrapped into
    // [0, duration) when looping, held at the duration otherwise.
    float localTime(double time, bool loop) const;
    // Poses the properties the animation touches; the others keep what the skeleton has.
    void apply(Skeleton& skeleton, double time, bool loop) const;
};

}  // namespace skeleton
