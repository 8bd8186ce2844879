/*
 * Turns a track's play time into a pose: the time is first wrapped or held inside the animation,
 * then every timeline is sampled at it and the result written into the skeleton's local bone and
 * slot values. Sampling finds the surrounding keys by binary search, so key times must ascend.
 * World transforms are not touched here; the caller has to recompose them after the last animation
 * is applied.
 */
#include "skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "skeleton/Skeleton.h"

namespace skeleton {

namespace {

// Index of the last key at or before `time`, -1 when time is before the first key.
int keyAtOrBefore(const std::vector<float>& times, float time) {
    // The search finds the first key later than `time`, and the one before it is wanted. For keys
    // 0, 1, 2 a time of exactly 1 gives index 1, and -0.5 gives -1.
    auto after = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int>(after - times.begin()) - 1;
}

}  // namespace

int CurveTimeline::valuesPerKey(Kind kind) {
    switch (kind) {
        case Kind::ROTATE:
            return 1;
        case Kind::COLOR:
            return 4;
        case Kind::TRANSLATE:
        case Kind::SCALE:
            break;
    }
    return 2;
}

void CurveTimeline::sample(float time, float* out) const {
    const int n = valuesPerKey(kind);
    if (times.empty()) return;
    const int last = static_cast<int>(times.size()) - 1;
    int i = keyAtOrBefore(times, time);
    // Outside the keys the nearest end value is copied. This also covers a single key, so below
    // this point key i + 1 exists.
    if (i < 0 || i >= last) {
        const float* v = &values[static_cast<size_t>(i < 0 ? 0 : last) * n];
        std::copy(v, v + n, out);
        return;
    }
    const float t0 = times[i], t1 = times[i + 1];
    // Keys at 1 s and 3 s with values 10 and 20 give, at 1.5 s, alpha 0.25 and the value 12.5. Two
    // equal key times would divide by zero, hence the strict order.
    const float alpha = (time - t0) / (t1 - t0);
    const float* a = &values[static_cast<size_t>(i) * n];
    const float* b = a + n;
    for (int k = 0; k < n; ++k) out[k] = a[k] + (b[k] - a[k]) * alpha;
}

int AttachmentTimeline::sample(float time) const {
    if (times.empty()) return -1;
    int i = keyAtOrBefore(times, time);
    return attachments[static_cast<size_t>(i < 0 ? 0 : i)];
}

float Animation::localTime(double time, bool loop) const {
    if (!(time > 0)) return 0;  // also catches NaN
    if (loop) {
        if (duration <= 0) return 0;
        // The wrap is done in double and narrowed afterwards, so a long play time keeps its
        // fraction.
        return static_cast<float>(std::fmod(time, static_cast<double>(duration)));
    }
    return static_cast<float>(std::min(time, static_cast<double>(duration)));
}

void Animation::apply(Skeleton& skeleton, double time, bool loop) const {
    const float t = localTime(time, loop);
    // Room for the widest kind, a colour with four values.
    float v[4];
    for (const CurveTimeline& curve : curves) {
        curve.sample(t, v);
        if (curve.kind == CurveTimeline::Kind::COLOR) {
            skeleton.slotAt(curve.target).color = {v[0], v[1], v[2], v[3]};
            continue;
        }
        Skeleton::Bone& bone = skeleton.boneAt(curve.target);
        switch (curve.kind) {
            case CurveTimeline::Kind::TRANSLATE:
                bone.x = v[0];
                bone.y = v[1];
                break;
            case CurveTimeline::Kind::ROTATE:
                bone.rotation = v[0];
                break;
            case CurveTimeline::Kind::SCALE:
                bone.scaleX = v[0];
                bone.scaleY = v[1];
                break;
            case CurveTimeline::Kind::COLOR:
                break;
        }
    }
    for (const AttachmentTimeline& sw : attachmentSwitches)
        skeleton.slotAt(sw.slot).attachment = sw.sample(t);
}

}  // namespace skeleton
